#pragma once

#include "lineart/line_art.h"

#include <cstddef>
#include <cstdint>

namespace colourart {

// The ink mask of the colouring page made from a picture of 0xAARRGGBB pixels (not
// premultiplied, laid over white paper), rows pixelsPerRow apart: 1 for black, 0 for
// white, at the picture's size fitted into side × side (lineart::fittedSize).
//
// Every picture first goes through the line-art path (lineart::lineArt). Its page is
// the answer when its lines account for the picture (a drawing, ink on paper): every
// colour edge of the picture lies on one of its lines and no thick ink lies on
// anything but black or dark grey, however thick its lines and large its black fills.
// Only a silhouette, solid black shapes with little else drawn (isSilhouette),
// becomes the outline of its shapes. Otherwise the picture is a colour picture: it is
// smoothed by mean shift, split into areas of similar colour (seeds where the colour
// is flat, a watershed between them, then the most alike neighbours joined:
// gradients, bands of shading, soft shadows, tiny areas and slivers), and each border
// between two areas becomes a line two pixels wide. Black parts stay black unless
// they would be a blot, and thin strokes the line-art path found inside areas stay.
// A photo that comes out too busy or too plain is split again, coarser or finer.
//
// Depends on nothing but the pixels: callable on any thread, one picture at a time.
// Cost: the line-art path, plus a few passes over the picture at the page's size.
lineart::Plane pageMask(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow,
                        int side = lineart::kPageSide);

} // namespace colourart
