#pragma once

#include <opencv2/core.hpp>

namespace photoart {

// What tells a photograph from a drawn picture (a drawing, clip art, a scan): measured
// on the picture at page scale, 8-bit BGR.
struct PhotoStatistics {
    double flat = 0;  // share of pixels in 5 × 5 squares of one exact colour
    int colours = 0;  // distinct colours at 5 bits a channel
    double paper = 0; // share of light pixels of little colour: paper, white or tinted
};

PhotoStatistics photoStatistics(const cv::Mat& bgr);

// A photo has no flat fills, shading of many colours, and is not a sheet of paper. The
// test is conservative: a picture it is unsure of is not a photo and keeps the
// treatment of drawn pictures. Cost: a few passes over the picture.
bool isPhoto(const cv::Mat& bgr);

} // namespace photoart
