#pragma once

#include <opencv2/core.hpp>

namespace photoart {

// The photo split into the areas of its page: an int label a pixel (0 … count − 1) at
// the size of `bgr`. `subject` (255 inside, see subjectMask) keeps its parts apart from
// the surroundings: inside it up to kMostParts colour areas (head, legs, a toy's
// parts), outside only the few largest shapes (ground, sky, a wall). Texture fades in
// a mean-shift smoothing first, and every area too small to hit joins its neighbour on
// the same side of the subject's outline.
// Cost: a few passes over the photo at kAreaSide, about 0.05 s.
struct Areas {
    cv::Mat labels; // CV_32S
    int count = 0;
};

Areas photoAreas(const cv::Mat& bgr, const cv::Mat& subject);

} // namespace photoart
