#pragma once

#include <opencv2/core.hpp>

namespace colourart {

struct RegionSettings {
    float flat = 5.0f;     // a colour changing less steeply (L*a*b* a pixel) is inside an area
    float merge = 9.0f;    // neighbours whose colours differ less across their border are one area
    int smallest = 1;      // pixels: an area smaller than this joins its closest neighbour
    int most = 1 << 30;    // never more areas than this: the closest neighbours join first
    int reach = 1;         // colours are compared this many pixels out on either side of a border
    float level = 0.25f;   // a colour changing less steeply than this (L*a*b* a pixel) is flat, a plateau
    float plain = 35.0f;   // areas whose average colours differ this much stay apart, however softly one
                           // shades into the other (orange legs fading to pink hooves)
};

// The picture's areas of similar colour: a label for every pixel (CV_32S, 0 … count - 1).
struct Regions {
    cv::Mat labels;
    int count = 0;
};

// Splits a picture into areas of similar colour. Seeds are the flat parts of the
// picture (where the gradient is below `flat`), large enough to be an area; a
// watershed on the smoothed colours grows them until they meet. Neighbours whose
// colours hardly differ across their common border are then joined, most alike first:
// that border runs through a gradient or a soft shadow, not along an edge. Comparing
// across the border, not the areas' average colours, keeps a shaded ball one area. Two
// plateaus of flat colour that differ plainly stay two areas even where a soft gradient
// runs from one to the other: the gradient is split between them.
// Cost: a watershed over the picture, then a graph of the areas' borders.
// `softGradient` is the gradient of the picture before smoothing flattened it into
// steps, where plateaus are told from soft shading.
Regions colourRegions(const cv::Mat& bgr, const cv::Mat& lab, const cv::Mat& gradient, const cv::Mat& softGradient,
                      const RegionSettings& settings);

} // namespace colourart
