#pragma once

#include "plane.h"

namespace lineart {

// Divides the paper's own brightness out of a grey picture: tinted paper, the
// shadow along a scan's edge and uneven light all become 255, while lines keep
// their contrast to the paper around them. The paper is estimated from the bright
// quarter of coarse blocks, closed over two blocks each way (so ink areas up to about
// five blocks across are measured against the paper around them) and smoothed. A
// larger fill, whatever its grey, is told from a shadow by its edge, a step from one
// block to the next where a shadow falls off gradually: its blocks take the paper
// beside it. Where the estimate is darker than kDarkestPaper the picture itself is dark
// there (a large black area, not a shadow) and is left as dark as it is. Within three
// blocks of each side, where a scan's edge can darken faster than blocks show, each
// line of pixels along the side is evened out by its own paper, away from fills.
// Cost: two passes over the picture, a few over a grid a block apart, and two over
// the bands three blocks wide along the sides.
void flattenPaper(Plane& grey);

// Ink by hysteresis: pixels darker than `strong` are ink, and so are pixels darker
// than `weak` within two steps of them (8-connected). Faint parts of a soft line stay
// with its core, while noise on the paper, never as dark as a line, stays paper.
Plane inkMask(const Plane& grey, std::uint8_t strong, std::uint8_t weak);

// Halves a mask in both directions: a pixel is ink when any of its four is, so a
// line never thins out of existence or breaks apart.
Plane halveKeepingInk(const Plane& mask);

} // namespace lineart
