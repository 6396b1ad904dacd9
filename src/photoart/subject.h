#pragma once

#include <opencv2/core.hpp>

namespace photoart {

// What the photo is about: grabCut (colour models of subject and surroundings, a
// graph cut between them) started from a centred rectangle, on the photo shrunk to
// kSubjectSide; its largest part with its holes filled. 255 for the subject, 0 else,
// at the photo's size; all 0 when no subject of a plausible size stands out.
// Cost: the larger share of a photo's page, about 0.1 s.
cv::Mat subjectMask(const cv::Mat& bgr);

// The mask's largest 8-connected part with its holes filled.
cv::Mat largestSolidPart(const cv::Mat& mask);

} // namespace photoart
