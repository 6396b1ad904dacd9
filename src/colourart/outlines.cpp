#include "outlines.h"

#include "lineart/tuning.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace colourart {

namespace {

// A black part whose core survives an opening this wide is a shape, not a line.
constexpr int kThickest = 15;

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
    dropParts(solid, [](int area) { return area <= lineart::kSpeckArea; });
    cv::Mat blot = blots(solid, largest);
    if (cv::countNonZero(blot) > 0) { // with their anti-aliased rims
        cv::dilate(blot, blot, cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5}));
        solid.setTo(0, blot);
    }
    return solid;
}

cv::Mat strokesInside(const cv::Mat& lines, const cv::Mat& labels)
{
    constexpr float kWidest = 5; // half a stroke's width at most
    cv::Mat borders(labels.size(), CV_8U, cv::Scalar(0));
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        const int* below = y + 1 < labels.rows ? labels.ptr<int>(y + 1) : row;
        std::uint8_t* out = borders.ptr<std::uint8_t>(y);
        for (int x = 0; x < labels.cols; ++x)
            out[x] = (below[x] != row[x] || (x + 1 < labels.cols && row[x + 1] != row[x])) ? 255 : 0;
    }
    cv::dilate(borders, borders, cv::getStructuringElement(cv::MORPH_RECT, {7, 7}));
    cv::Mat parts, stats, centroids, depth;
    const int n = cv::connectedComponentsWithStats(lines, parts, stats, centroids, 8, CV_32S);
    cv::distanceTransform(lines, depth, cv::DIST_L2, 3);
    std::vector<float> deepest(std::size_t(n), 0);
    std::vector<int> away(std::size_t(n), 0);
    for (int y = 0; y < parts.rows; ++y) {
        const int* part = parts.ptr<int>(y);
        const float* d = depth.ptr<float>(y);
        const std::uint8_t* near = borders.ptr<std::uint8_t>(y);
        for (int x = 0; x < parts.cols; ++x) {
            deepest[std::size_t(part[x])] = std::max(deepest[std::size_t(part[x])], d[x]);
            away[std::size_t(part[x])] += !near[x];
        }
    }
    std::vector<char> kept(std::size_t(n), 0);
    for (int i = 1; i < n; ++i) {
        const int area = stats.at<int>(i, cv::CC_STAT_AREA);
        kept[std::size_t(i)] =
            area > lineart::kSpeckArea && deepest[std::size_t(i)] <= kWidest && away[std::size_t(i)] * 10 >= area * 6;
    }
    cv::Mat strokes(lines.size(), CV_8U);
    for (int y = 0; y < parts.rows; ++y) {
        const int* part = parts.ptr<int>(y);
        std::uint8_t* out = strokes.ptr<std::uint8_t>(y);
        for (int x = 0; x < parts.cols; ++x)
            out[x] = kept[std::size_t(part[x])] ? 255 : 0;
    }
    return strokes;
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
