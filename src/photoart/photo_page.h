#pragma once

#include "lineart/plane.h"

#include <opencv2/core.hpp>

namespace photoart {

// The colouring page of a photo (see isPhoto), 8-bit BGR at page scale: its ink mask,
// 1 for black. The subject (subjectMask) is outlined and split into its main parts,
// its surroundings into their few largest shapes (photoAreas); the borders between
// areas are rounded off by a majority vote at page scale and drawn kLineWidth wide.
// Nothing is solid black, and no area is too small to hit.
// Cost: about 0.2 s for any photo, as the photo is already at page scale.
lineart::Plane photoPage(const cv::Mat& bgr);

} // namespace photoart
