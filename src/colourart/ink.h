#pragma once

#include <opencv2/core.hpp>

namespace colourart {

// Divides the paper's colour cast out of an 8-bit BGR picture (warm light, yellowed
// paper): the per-channel median of its brightest fifth becomes white. A picture whose
// brightest fifth is a colour, or dark, is left as it is.
void divideOutCast(cv::Mat& bgr);

// The picture's ink (255, else 0): the line finder's ink (`lines`, 255 ink) where the
// picture (packed L*a*b*, its cast divided out) has no colour of its own, black, grey or
// pencil, without the fills lighter than black: those, with the lighter ink joined to
// them (a soft rim, a shadow's fall-off), are areas of grey or shadows, not ink. A fill
// is black when it is about as dark as the picture's lines (a pencil drawing's fills
// are black too) or darker than a charcoal grey, whatever its size. Ink lighter than
// black with hardly an edge (the ridge of a soft shadow) is no ink either. `darkness` is
// how far each pixel lies below its paper (0 … 255, the paper's light flattened away, a
// fill of any size measured against the paper beside it).
// Cost: an opening, two labellings and a few passes over the page.
cv::Mat inkOf(const cv::Mat& lines, const cv::Mat& lab, const cv::Mat& darkness);

} // namespace colourart
