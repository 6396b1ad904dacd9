#include "outlines.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace colourart {

namespace {

// A black part whose core survives an opening this wide is a shape, not a line.
constexpr int kThickest = 15;
constexpr int kSpeck = 12;

// Clears the parts of `mask` (8-connected) that `drop` chooses by their size.
template <typename Drop>
void dropParts(cv::Mat& mask, Drop drop)
{
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, parts, stats, centroids, 8, CV_32S);
    std::vector<char> dropped(std::size_t(n), 0);
    for (int i = 1; i < n; ++i)
        dropped[std::size_t(i)] = drop(stats.at<int>(i, cv::CC_STAT_AREA));
    for (int y = 0; y < parts.rows; ++y) {
        const int* row = parts.ptr<int>(y);
        std::uint8_t* out = mask.ptr<std::uint8_t>(y);
        for (int x = 0; x < parts.cols; ++x)
            if (dropped[std::size_t(row[x])])
                out[x] = 0;
    }
}

} // namespace

cv::Mat blots(const cv::Mat& ink, int largest)
{
    cv::Mat thick;
    cv::morphologyEx(ink, thick, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {kThickest, kThickest}));
    dropParts(thick, [largest](int area) { return area <= largest; });
    return thick;
}

cv::Mat solidBlack(const cv::Mat& black, int largest)
{
    cv::Mat solid = black.clone();
    dropParts(solid, [](int area) { return area <= kSpeck; });
    cv::Mat blot = blots(solid, largest);
    if (cv::countNonZero(blot) > 0) { // with their anti-aliased rims
        cv::dilate(blot, blot, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
        solid.setTo(0, blot);
    }
    return solid;
}

lineart::Plane outlinedAreas(const cv::Mat& labels, const cv::Mat& black)
{
    lineart::Plane ink(labels.cols, labels.rows);
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        const int* above = y > 0 ? labels.ptr<int>(y - 1) : row;
        const int* below = y + 1 < labels.rows ? labels.ptr<int>(y + 1) : row;
        const std::uint8_t* dark = black.ptr<std::uint8_t>(y);
        std::uint8_t* out = ink.row(y);
        for (int x = 0; x < labels.cols; ++x) {
            const int l = row[x];
            out[x] = dark[x] || above[x] != l || below[x] != l || (x > 0 && row[x - 1] != l) ||
                     (x + 1 < labels.cols && row[x + 1] != l);
        }
    }
    return ink;
}

} // namespace colourart
