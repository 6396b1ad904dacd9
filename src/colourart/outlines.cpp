#include "outlines.h"

#include "lineart/tuning.h"
#include "picture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace colourart {

namespace {

// A black part whose core survives an opening this wide is a shape, not a line.
constexpr int kThickest = 15;

// Clears the parts of `mask` (8-connected) that `drop` chooses by their statistics (a
// row of connectedComponentsWithStats: cv::CC_STAT_AREA, cv::CC_STAT_WIDTH, …).
template <typename Drop>
void dropParts(cv::Mat& mask, Drop drop)
{
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, parts, stats, centroids, 8, CV_32S);
    std::vector<char> dropped(std::size_t(n), 0);
    for (int i = 1; i < n; ++i)
        dropped[std::size_t(i)] = drop(stats.ptr<int>(i));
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
    dropParts(thick, [largest](const int* part) { return part[cv::CC_STAT_AREA] <= largest; });
    return thick;
}

cv::Mat solidBlack(const cv::Mat& black, int largest)
{
    cv::Mat solid = black.clone();
    dropParts(solid, [](const int* part) { return part[cv::CC_STAT_AREA] <= lineart::kSpeckArea; });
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

cv::Mat thinParts(const cv::Mat& lab)
{
    constexpr float kApart = 20, kAlike = 10; // colour differences: to each side, and between the sides
    constexpr int kFarthest = 4;  // how far out the sides are looked for: parts up to about 6 pixels wide
    constexpr int kShortest = 30; // pixels along a part's longer side
    constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    // Unpacked once, and compared by squared distances: this looks at each pixel's
    // neighbours a dozen times.
    const int w = lab.cols, h = lab.rows;
    std::vector<cv::Vec3f> colour(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            colour[std::size_t(y * w + x)] = unpackLab(lab.at<cv::Vec3b>(y, x));
    auto apart = [](const cv::Vec3f& a, const cv::Vec3f& b, float by) {
        const cv::Vec3f d = a - b;
        return d.dot(d) > by * by;
    };
    cv::Mat thin(lab.size(), CV_8U, cv::Scalar(0));
    for (int y = kFarthest; y < h - kFarthest; ++y)
        for (int x = kFarthest; x < w - kFarthest; ++x) {
            const cv::Vec3f& c = colour[std::size_t(y * w + x)];
            auto at = [&](int dx, int dy) -> const cv::Vec3f& { return colour[std::size_t((y + dy) * w + x + dx)]; };
            bool found = false;
            for (int d = 0; d < 4 && !found; ++d) {
                // Across: the same colour on both sides, another here. Along: this colour
                // goes on both ways, or it is a dot.
                const int* across = kSteps[d];
                const int* along = kSteps[d ^ 1]; // the step at right angles
                if (apart(c, at(kFarthest * along[0], kFarthest * along[1]), kAlike) ||
                    apart(c, at(-kFarthest * along[0], -kFarthest * along[1]), kAlike))
                    continue;
                for (int k = 2; k <= kFarthest && !found; ++k) {
                    const cv::Vec3f &l = at(-k * across[0], -k * across[1]), &r = at(k * across[0], k * across[1]);
                    found = apart(c, l, kApart) && apart(c, r, kApart) && !apart(l, r, kAlike);
                }
            }
            thin.at<std::uint8_t>(y, x) = found ? 255 : 0;
        }
    dropParts(thin, [](const int* part) { return std::max(part[cv::CC_STAT_WIDTH], part[cv::CC_STAT_HEIGHT]) < kShortest; });
    return thin;
}

cv::Mat darkOutlines(const cv::Mat& lab)
{
    constexpr int kDarkest = int(40 * 2.55f); // packed L*
    constexpr int kWidest = 21;               // pixels: a dark part this thick anywhere is an area
    constexpr double kSmallestInside = 0.002; // of the page: the shape an outline goes round
    cv::Mat dark(lab.size(), CV_8U);
    for (int y = 0; y < lab.rows; ++y) {
        const cv::Vec3b* in = lab.ptr<cv::Vec3b>(y);
        std::uint8_t* out = dark.ptr<std::uint8_t>(y);
        for (int x = 0; x < lab.cols; ++x)
            out[x] = in[x][0] < kDarkest ? 255 : 0;
    }
    const cv::Mat black = blackPixels(lab, 25); // a black outline is black already (solidBlack)
    cv::Mat thick;
    cv::morphologyEx(dark, thick, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {kWidest, kWidest}));
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy; // next, previous, first child, parent
    cv::findContours(dark.clone(), contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    const double page = double(lab.rows) * lab.cols;
    cv::Mat outlines(lab.size(), CV_8U, cv::Scalar(0));
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (hierarchy[i][3] >= 0)
            continue; // a hole, looked at with its part
        bool goesRound = false;
        for (int h = hierarchy[i][2]; h >= 0 && !goesRound; h = hierarchy[std::size_t(h)][0])
            goesRound = cv::contourArea(contours[std::size_t(h)]) >= kSmallestInside * page;
        if (!goesRound)
            continue;
        const cv::Rect box = cv::boundingRect(contours[i]);
        cv::Mat part(box.size(), CV_8U, cv::Scalar(0));
        cv::drawContours(part, contours, int(i), cv::Scalar(255), cv::FILLED, cv::LINE_8, hierarchy, 1, -box.tl());
        cv::bitwise_and(part, dark(box), part);
        if (cv::countNonZero(part & thick(box)) == 0 && 2 * cv::countNonZero(part & black(box)) < cv::countNonZero(part)) {
            cv::Mat into = outlines(box);
            into |= part;
        }
    }
    return outlines;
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
