#include "sheet.h"

#include "picture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colourart {

namespace {

// Where a sheet is looked for, and what makes one. A miss leaves the photo as it is;
// a false find would cut a picture apart, so every test leans towards a miss.
constexpr int kSmallestCopy = 16;        // px a side: a strip of a picture holds no sheet to find
constexpr int kFindingSide = 480;        // px, about, the copy looked at: edges to a pixel there, in a few ms
constexpr double kSmallestSheet = 0.2;   // of the photo's area: a smaller bright shape is a thing in the picture
constexpr double kFrameMargin = 0.04;    // of the longer side: table in view all round, as wide as the band it is judged by
constexpr double kLeastFill = 0.96;      // of its four-sided outline: a sheet's edges are straight, a plate's or a cloud's not
constexpr double kCornerSlack = 25;      // degrees from square: a photo slanted by a few per cent keeps its corners near square
constexpr double kLeastContrast = 45;    // levels of 255, the darkest channel: the sheet against the table round it
constexpr double kMostTint = 70;         // levels of 255, strongest less weakest channel: paper under warm light, not a coloured card
constexpr int kNearEdge = 2;             // px of the copy: the strip just outside the sheet's edge
constexpr double kMostEdgeDip = 25;      // levels of 255: that strip darker than the table beyond is a line drawn round paper
constexpr double kSoftestEdge = 0.15;    // of the step from table to paper still left in that strip: more is a slope of light
constexpr double kCornerCut = 0.02;      // of the outline's length: how far a hull may stray from four straight sides
constexpr double kEdgeBand = 2.5;        // px of the copy: how far from a side its outline's points may lie to fit it
constexpr double kCornerSkip = 0.08;     // of a side at each end: near a corner its outline rounds off
constexpr std::size_t kFewestEdgePoints = 10; // outline points a side is fitted through, at the least
constexpr int kInsideDepth = 2;          // px of the copy: the sheet's paper judged this far in from its edge
constexpr double kPaperShapes[] = {1.0, 11 / 8.5, std::numbers::sqrt2}; // square, US letter, A4 and its kin
constexpr double kShapeSnap = 0.04;      // a sheet's proportions this near a paper's are that paper's

using Quad = std::array<cv::Point2d, 4>;

// The darkest channel, which is high only where a pixel is both bright and colourless
// (paper), and the strongest less the weakest, its tint.
void paperness(const cv::Mat& bgr, cv::Mat& darkest, cv::Mat& tint)
{
    std::vector<cv::Mat> channels;
    cv::split(bgr, channels);
    cv::Mat lightest;
    cv::min(channels[0], channels[1], darkest);
    cv::min(darkest, channels[2], darkest);
    cv::max(channels[0], channels[1], lightest);
    cv::max(lightest, channels[2], lightest);
    tint = lightest - darkest;
}

// The median of a histogram of byte values; -1 for an empty one.
int median(const std::array<long, 256>& counts)
{
    long n = 0, seen = 0;
    for (const long c : counts)
        n += c;
    for (int level = 0; level < 256 && n > 0; ++level)
        if ((seen += counts[std::size_t(level)]) * 2 >= n)
            return level;
    return -1;
}

// What lies inside the sheet and in two bands round it: the strip just outside its
// edge and the table beyond, as medians of the darkest channel (and of the tint inside).
struct Surroundings {
    int paper = -1, paperTint = -1, edge = -1, table = -1;
};

Surroundings surroundings(const cv::Mat& darkest, const cv::Mat& tint, const std::vector<cv::Point>& corners, int far)
{
    cv::Mat quad = cv::Mat::zeros(darkest.size(), CV_8U), outside, inside;
    cv::fillConvexPoly(quad, corners, 255);
    cv::distanceTransform(quad, inside, cv::DIST_L2, 3); // how far each pixel lies inside the sheet
    cv::distanceTransform(255 - quad, outside, cv::DIST_L2, 3); // and outside it
    std::array<long, 256> paper{}, paperTint{}, edge{}, table{};
    for (int y = 0; y < darkest.rows; ++y) {
        const std::uint8_t *d = darkest.ptr<std::uint8_t>(y), *t = tint.ptr<std::uint8_t>(y);
        const float *in = inside.ptr<float>(y), *out = outside.ptr<float>(y);
        for (int x = 0; x < darkest.cols; ++x) {
            if (in[x] > kInsideDepth) {
                ++paper[d[x]];
                ++paperTint[t[x]];
            } else if (out[x] >= 1 && out[x] <= kNearEdge) {
                ++edge[d[x]];
            } else if (out[x] > kNearEdge + 2 && out[x] <= far) {
                ++table[d[x]];
            }
        }
    }
    return {median(paper), median(paperTint), median(edge), median(table)};
}

// The corners of the bright shape's outline, each side a straight line fitted through
// the outline's points along it (a pixel's worth more exact than the hull's corners),
// moved out half a pixel to the edge between the outline's pixels and the table's.
// None where a side has too few points to fit.
std::optional<Quad> fittedCorners(const std::vector<cv::Point>& outline, const std::vector<cv::Point>& hullCorners)
{
    cv::Point2d centre;
    for (const cv::Point& p : hullCorners)
        centre += cv::Point2d(p) / 4.0;
    std::array<cv::Vec4d, 4> sides; // a point on each side's line and its direction
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2d a = hullCorners[i], b = hullCorners[(i + 1) % 4], along = b - a;
        const double length = std::hypot(along.x, along.y);
        const cv::Point2d unit = along / length, normal(-unit.y, unit.x);
        std::vector<cv::Point2f> near;
        for (const cv::Point& p : outline) {
            const cv::Point2d d = cv::Point2d(p) - a;
            const double t = d.dot(unit) / length;
            if (t > kCornerSkip && t < 1 - kCornerSkip && std::abs(d.dot(normal)) < kEdgeBand)
                near.emplace_back(float(p.x), float(p.y));
        }
        if (near.size() < kFewestEdgePoints)
            return std::nullopt;
        cv::Vec4f line;
        cv::fitLine(near, line, cv::DIST_HUBER, 0, 0.01, 0.01);
        cv::Point2d point(line[2], line[3]);
        const cv::Point2d direction(line[0], line[1]);
        cv::Point2d outwards(-direction.y, direction.x);
        if (outwards.dot(point - centre) < 0)
            outwards = -outwards;
        point += outwards * 0.5;
        sides[i] = {point.x, point.y, direction.x, direction.y};
    }
    Quad corners;
    for (std::size_t i = 0; i < 4; ++i) { // corner i: where side i - 1 meets side i
        const cv::Vec4d &s = sides[(i + 3) % 4], &t = sides[i];
        const double cross = s[2] * t[3] - s[3] * t[2];
        if (std::abs(cross) < 1e-6)
            return std::nullopt;
        const double along = ((t[0] - s[0]) * t[3] - (t[1] - s[1]) * t[2]) / cross;
        corners[i] = {s[0] + along * s[2], s[1] + along * s[3]};
    }
    return corners;
}

// Turned to start at the top left corner and to go round clockwise as the photo is seen.
Quad upright(Quad q)
{
    double area = 0;
    for (std::size_t i = 0; i < 4; ++i)
        area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    if (area < 0) // y grows downwards: clockwise on screen is a positive area
        std::reverse(q.begin(), q.end());
    const auto topLeft = std::min_element(q.begin(), q.end(), [](const cv::Point2d& a, const cv::Point2d& b) {
        return a.x + a.y < b.x + b.y;
    });
    std::rotate(q.begin(), topLeft, q.end());
    return q;
}

bool nearSquareCorners(const Quad& q)
{
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2d in = q[(i + 3) % 4] - q[i], out = q[(i + 1) % 4] - q[i];
        const double angle = std::acos(std::clamp(in.dot(out) / (cv::norm(in) * cv::norm(out)), -1.0, 1.0)) * 180 / std::numbers::pi;
        if (!(std::abs(angle - 90) <= kCornerSlack)) // and not a corner of no angle at all
            return false;
    }
    return true;
}

// The sheet's own width and height: its opposite sides averaged, then its proportions
// those of a paper size where they are near one.
std::pair<double, double> ownSize(const Quad& q)
{
    const double width = (cv::norm(q[1] - q[0]) + cv::norm(q[2] - q[3])) / 2,
                 height = (cv::norm(q[3] - q[0]) + cv::norm(q[2] - q[1])) / 2;
    const double longer = std::max(width, height), shorter = std::min(width, height);
    double proportion = longer / shorter;
    for (const double paper : kPaperShapes)
        if (std::abs(proportion / paper - 1) <= kShapeSnap)
            proportion = paper;
    return width >= height ? std::pair(longer, longer / proportion) : std::pair(longer / proportion, longer);
}

} // namespace

std::optional<Sheet> findSheet(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow)
{
    // Shrunk by a whole factor, the last few rows and columns left out, which takes
    // OpenCV's fast way of averaging by area (the other one costs several times more).
    const int factor = std::max(1, int(std::lround(double(std::max(width, height)) / kFindingSide)));
    const cv::Size small(width / factor, height / factor);
    if (small.width < kSmallestCopy || small.height < kSmallestCopy)
        return std::nullopt;
    const cv::Mat bgr = pagePicture(argb, small.width * factor, small.height * factor, pixelsPerRow, small);
    cv::Mat darkest, tint;
    paperness(bgr, darkest, tint);
    cv::GaussianBlur(darkest, darkest, {3, 3}, 0);

    // Bright against dark by Otsu's threshold, opened so that a thin bright strip (a
    // pencil's edge, a reflection) does not join another thing to the sheet.
    cv::Mat bright;
    cv::threshold(darkest, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::morphologyEx(bright, bright, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    std::vector<std::vector<cv::Point>> outlines;
    cv::findContours(bright, outlines, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (outlines.empty())
        return std::nullopt;
    const auto largest = std::max_element(outlines.begin(), outlines.end(), [](const auto& a, const auto& b) {
        return cv::contourArea(a) < cv::contourArea(b);
    });
    const double shapeArea = cv::contourArea(*largest), photoArea = double(small.area());
    if (shapeArea < kSmallestSheet * photoArea)
        return std::nullopt;

    std::vector<cv::Point> hull, hullCorners;
    cv::convexHull(*largest, hull);
    cv::approxPolyDP(hull, hullCorners, kCornerCut * cv::arcLength(hull, true), true);
    if (hullCorners.size() != 4 || !cv::isContourConvex(hullCorners) || shapeArea < kLeastFill * cv::contourArea(hullCorners))
        return std::nullopt;
    const std::optional<Quad> fitted = fittedCorners(*largest, hullCorners);
    if (!fitted)
        return std::nullopt;
    const Quad q = upright(*fitted);
    const double margin = kFrameMargin * std::max(small.width, small.height);
    for (const cv::Point2d& c : q)
        if (!(c.x >= margin && c.y >= margin && c.x <= small.width - margin && c.y <= small.height - margin)) // nor lost
            return std::nullopt;
    if (!nearSquareCorners(q))
        return std::nullopt;

    // Paper inside, something darker round it, and a sharp step between them at the edge:
    // neither a dark line with paper beyond (a frame drawn on the page) nor a slope (a
    // scan darkened towards its edges).
    std::vector<cv::Point> corners;
    for (const cv::Point2d& c : q)
        corners.emplace_back(int(std::lround(c.x)), int(std::lround(c.y)));
    const int far = std::max(kNearEdge + 4, int(std::lround(kFrameMargin * std::max(small.width, small.height))));
    const Surroundings round = surroundings(darkest, tint, corners, far);
    if (round.table < 0 || round.edge < 0 || round.paper - round.table < kLeastContrast || round.table - round.edge > kMostEdgeDip ||
        round.edge - round.table > kSoftestEdge * (round.paper - round.table) || round.paperTint > kMostTint)
        return std::nullopt;

    Sheet sheet;
    for (std::size_t i = 0; i < 4; ++i) // pixel centres of the copy back onto the photo's
        sheet.corners[i] = {(q[i].x + 0.5) * factor - 0.5, (q[i].y + 0.5) * factor - 0.5};
    Quad full;
    for (std::size_t i = 0; i < 4; ++i)
        full[i] = {sheet.corners[i].x, sheet.corners[i].y};
    const auto [ownWidth, ownHeight] = ownSize(full);
    sheet.width = std::max(1, int(std::lround(ownWidth)));
    sheet.height = std::max(1, int(std::lround(ownHeight)));
    return sheet;
}

SheetPicture sheetAlone(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow, const Sheet& sheet,
                        int longestSide)
{
    const double fit = double(longestSide) / std::max(sheet.width, sheet.height);
    SheetPicture out;
    out.width = std::max(1, int(std::lround(sheet.width * fit)));
    out.height = std::max(1, int(std::lround(sheet.height * fit)));
    out.argb.resize(std::size_t(out.width) * std::size_t(out.height));

    // A photo much larger than the page to be made is shrunk first, by area, so that
    // the warp below reads no more pixels than it writes and averages the noise.
    cv::Mat photo(height, width, CV_8UC4, const_cast<std::uint32_t*>(argb), pixelsPerRow * 4); // only read
    double toPhoto = 1;
    if (fit < 0.5) {
        const cv::Size smaller(std::max(1, int(std::lround(width * fit))), std::max(1, int(std::lround(height * fit))));
        cv::Mat shrunk;
        cv::resize(photo, shrunk, smaller, 0, 0, cv::INTER_AREA);
        photo = shrunk;
        toPhoto = double(smaller.width) / width;
    }
    // The page's corners lie the edge strip outside the sheet's own, so that the strip
    // falls beyond the page.
    const double cutX = kSheetEdgeCut * out.width / (1 - 2 * kSheetEdgeCut),
                 cutY = kSheetEdgeCut * out.height / (1 - 2 * kSheetEdgeCut);
    const cv::Point2f page[4] = {{float(-cutX), float(-cutY)},
                                 {float(out.width + cutX), float(-cutY)},
                                 {float(out.width + cutX), float(out.height + cutY)},
                                 {float(-cutX), float(out.height + cutY)}};
    cv::Point2f inPhoto[4];
    for (std::size_t i = 0; i < 4; ++i) // pixel centres, through the shrinking
        inPhoto[i] = {float((sheet.corners[i].x + 0.5) * toPhoto - 0.5), float((sheet.corners[i].y + 0.5) * toPhoto - 0.5)};
    cv::Mat result(out.height, out.width, CV_8UC4, out.argb.data());
    const cv::Mat toPage = cv::getPerspectiveTransform(inPhoto, page);
    cv::warpPerspective(photo, result, toPage, result.size(), fit > 1 ? cv::INTER_CUBIC : cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return out;
}

} // namespace colourart
