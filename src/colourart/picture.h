#pragma once

#include <opencv2/core.hpp>

#include <vector>

#include <cstddef>
#include <cstdint>

namespace colourart {

// The picture laid over white paper and shrunk (by area averaging, which also averages
// noise away) or grown to width × height: 8-bit BGR. Only a picture with transparent
// pixels is copied at its own size, to lay it over the paper before shrinking.
cv::Mat pagePicture(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow, cv::Size page);

// The picture smoothed by mean shift, an edge-preserving filter: each pixel takes the
// colour most common among its like-coloured neighbours, so JPEG blocks, ringing and
// noise flatten out while the borders between colours stay sharp. Run over a pyramid
// of two levels, which is several times faster at the same strength.
cv::Mat flattened(const cv::Mat& bgr);

// The picture smoothed by a bilateral filter: noise fades and edges stay, at a
// fraction of the mean shift's cost, enough to tell where the edges are.
cv::Mat smoothed(const cv::Mat& bgr);

// The picture in CIE L*a*b* (D65), where distances are colour differences as the eye
// sees them, packed into bytes as 8-bit pictures usually hold it: L* × 255 / 100,
// a* + 128, b* + 128. (OpenCV's own conversion first builds tables for a fifth of a
// second, longer than all the rest of a page; this one needs two small tables.)
cv::Mat labOf(const cv::Mat& bgr);

// A packed L*a*b* pixel unpacked.
inline cv::Vec3f unpackLab(const cv::Vec3b& lab)
{
    return {lab[0] * (100.0f / 255), lab[1] - 128.0f, lab[2] - 128.0f};
}

// How steeply the colour changes at each pixel: the length of the L*a*b* gradient
// (Sobel) a pixel of the original picture, as a float picture. A picture grown by
// `grow` spreads each step over that many more pixels.
cv::Mat colourGradient(const cv::Mat& lab, float grow);

// Pixels that are black (darker than L* `lightest`, with hardly any colour): 255, else 0.
cv::Mat blackPixels(const cv::Mat& lab, float lightest);

// The chosen parts of a labelling (CV_32S labels, one entry of `chosen` a label): 255
// where a pixel's label is chosen, else 0.
cv::Mat partsMask(const cv::Mat& labels, const std::vector<char>& chosen);

} // namespace colourart
