#pragma once

#include "lineart/plane.h"

#include <opencv2/core.hpp>

namespace colourart {

// The parts of an ink mask (255 ink) that are shapes rather than lines (they survive an
// opening 15 pixels across) and larger than `largest` pixels: 255, else 0.
cv::Mat blots(const cv::Mat& ink, int largest);

// The black parts of a picture that stay black on the page (255, else 0): black pixels
// without the specks among them, and without any black part so thick and large (more
// than `largest` pixels) that it would be a blot no child could colour: such a part is
// left to be an outlined area.
cv::Mat solidBlack(const cv::Mat& black, int largest);

// The strokes drawn inside the areas of a colour picture (a smile, whiskers, a fold),
// from the line finder's ink (255 ink): its parts that are thin throughout and lie
// mostly away from the areas' borders. Thick ink (a dark colour or a shading that the
// line finder took for ink) and ink along a border (the rim of a dark area) are left out.
cv::Mat strokesInside(const cv::Mat& lines, const cv::Mat& labels);

// The parts of a colour picture (packed L*a*b*) only a few pixels wide whose colour
// stands apart from the colours on both sides of them, the same colour or two that it
// is no blend of: a plane's struts or a wheel's leg against the sky, a rope, an outline
// between a fill and the paper. 255, else 0. Too narrow to be areas of their own, and
// lost to their neighbours when areas are joined, each becomes a line of the page, so
// that the areas on either side of it stay apart. Dots and crumbs are left out: a part
// must be long.
cv::Mat thinParts(const cv::Mat& lab);

// The lines drawn in a dark colour (L* below 40), as thick as a felt pen's line or
// thinner: dark brown round a muffin or a horse, dark grey round a car, a dark green
// stroke. 255, else 0. Such a band is one black line of the page, not an area between
// two lines. Where a dark line runs into a thick dark part (an outline into a horse's
// mane), the thick part is an area of its own and the line stops at its rim; black
// parts stay black as they are (solidBlack).
cv::Mat darkOutlines(const cv::Mat& lab);

// The areas of a colour picture that are bands: thin throughout (no point further than
// about five pixels from their border), of one even colour, running between two sides
// (a patch of a photo borders many areas), and in a colour of their own, not a blend of
// those sides as an anti-aliased edge is. A rope drawn in greys, an outline in a dark or
// a mid colour, a strut against the sky. Up to about twice as wide, an outline round a
// shape (joinOutlineBands) is a band too. 255, else 0. Each becomes one line of the
// page, as wide as the band: outlined on both sides it would be two lines with a sliver
// between.
cv::Mat bands(const cv::Mat& labels, int count, const cv::Mat& lab);

// Joins each outline band too wide to be a line of the page (more than about 20 pixels)
// to the shape it runs round, where it is a darker shade of that shape (a dark blue rim
// round a light blue cup): the page then has one line at the shape's border. An outline
// runs along most of the border of an area several times as deep as itself, inside the
// picture, and is darker than what lies along most of its own border; a dark part that
// only crosses its neighbours (a belt, a stripe across a flag, a road across a field), or
// that is as broad as what it surrounds (a tyre round its hub), is no outline. A band
// round two shapes (a cup and its foot) is shared out between them, each pixel to the
// closer. A wide band in a plainly other colour (a brown crust round a slice of bread) is
// a part of its own, and stays. Relabels `labels` (CV_32S, `count` labels) in place.
void joinOutlineBands(cv::Mat& labels, int count, const cv::Mat& lab);

// Fills the white parts of a page's ink (1 ink) that are slivers: no pixel of them
// further than about two pixels from the ink, a white run between two lines that no
// child could colour (where a black line and the border of an area ran side by side).
// White along the page's edge is paper, and stays.
void fillSlivers(lineart::Plane& ink);

// Closes the gaps of up to four pixels between `lines` (255, else 0) and the rest of a
// page's ink (1 ink): where the light, anti-aliased edge of a line drawn in a colour was
// left out of it, a white run would lie between it and the border of the area beside it.
void closeAlong(lineart::Plane& ink, const cv::Mat& lines);

// The page's ink: the solid black, and a line two pixels wide (one on either side)
// wherever two areas meet, so that every area is closed against the fill.
lineart::Plane outlinedAreas(const cv::Mat& labels, const cv::Mat& black);

} // namespace colourart
