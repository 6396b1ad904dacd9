#include "ink.h"

#include "picture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace colourart {

namespace {

// Ink has less colour than this (L*a*b* chroma, the paper's cast divided out): black,
// grey and pencil, with a JPEG's colour noise and a photo's cast left over.
constexpr float kInkChroma = 18;
// Ink that survives an opening this many pixels across is a fill, not a line.
constexpr int kThickInk = 15;
// A fill is black when it is at most kFillBelowLines lighter than the picture's lines
// (darkness below the paper, 0 … 255: a pencil drawing's fills are as grey as its
// lines), and whenever it is darker than kBlackFill (about L* 23, near where black
// ends among colour too: a charcoal grey of clip art is an area). A lighter fill is an
// area of grey.
constexpr int kFillBelowLines = 40;
constexpr int kBlackFill = 200;
// Black (darker than kBlackFill) in such a fill, and this much darker than the fill,
// is drawn over it.
constexpr int kDrawnOver = 60;
// Ink lighter than black is drawn when at least kEdgedShare of it lies on an edge at
// least kSoftEdge steep (darkness a pixel): a thin line is edge through and through.
constexpr float kSoftEdge = 12;
constexpr double kEdgedShare = 0.15;
// The lines are measured when they cover this share of the page: less is the soft rim
// of a shadow or a few specks, not a drawing.
constexpr double kLeastLines = 0.005;
// The paper is the brightest fifth of the picture; its cast is divided out only when it
// is a cast (chroma below kMostCast) of paper (L* above kDarkestPaperL), not a colour.
constexpr double kPaperShare = 0.2;
constexpr float kMostCast = 25, kDarkestPaperL = 50;
cv::Mat square(int side) { return cv::getStructuringElement(cv::MORPH_RECT, {side, side}); }

float chroma(const cv::Vec3f& lab) { return std::hypot(lab[1], lab[2]); }

// Drops the ink lighter than black throughout of which less than kEdgedShare lies on an
// edge (darkness changing by kSoftEdge a pixel or more): a drawn line, however faint,
// has edges along it; the ridge of a soft shadow or of the light falling off has none.
void dropSoftMarks(cv::Mat& ink, const cv::Mat& darkness, int black)
{
    cv::Mat dx, dy;
    cv::Sobel(darkness, dx, CV_32F, 1, 0, 3, 1.0 / 8);
    cv::Sobel(darkness, dy, CV_32F, 0, 1, 3, 1.0 / 8);
    cv::Mat parts;
    const int n = cv::connectedComponents(ink, parts, 8, CV_32S);
    std::vector<int> pixels(std::size_t(n), 0), edged(std::size_t(n), 0);
    std::vector<char> drawn(std::size_t(n), 0);
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x) {
            const std::size_t part = std::size_t(parts.at<int>(y, x));
            ++pixels[part];
            edged[part] += std::hypot(dx.at<float>(y, x), dy.at<float>(y, x)) >= kSoftEdge;
            drawn[part] |= darkness.at<std::uint8_t>(y, x) >= black;
        }
    for (std::size_t i = 1; i < std::size_t(n); ++i)
        drawn[i] |= edged[i] >= kEdgedShare * pixels[i];
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            if (!drawn[std::size_t(parts.at<int>(y, x))])
                ink.at<std::uint8_t>(y, x) = 0;
}

} // namespace

void divideOutCast(cv::Mat& bgr)
{
    std::vector<int> level(256, 0);
    for (int y = 0; y < bgr.rows; ++y)
        for (const cv::Vec3b& p : cv::Mat_<cv::Vec3b>(bgr.row(y)))
            ++level[std::max({p[0], p[1], p[2]})];
    const double total = double(bgr.rows) * bgr.cols;
    int from = 255;
    for (double seen = level[255]; from > 0 && seen < kPaperShare * total; seen += level[std::size_t(--from)]) {
    }
    std::vector<int> channel[3] = {std::vector<int>(256), std::vector<int>(256), std::vector<int>(256)};
    int count = 0;
    for (int y = 0; y < bgr.rows; ++y)
        for (const cv::Vec3b& p : cv::Mat_<cv::Vec3b>(bgr.row(y)))
            if (std::max({p[0], p[1], p[2]}) >= from) {
                for (int c = 0; c < 3; ++c)
                    ++channel[c][p[c]];
                ++count;
            }
    cv::Vec3b paper;
    for (int c = 0; c < 3; ++c) {
        int seen = 0, v = 0;
        while (v < 255 && (seen += channel[c][std::size_t(v)]) * 2 < count)
            ++v;
        paper[c] = std::uint8_t(std::max(1, v));
    }
    const cv::Vec3f lab = unpackLab(labOf(cv::Mat(1, 1, CV_8UC3, &paper)).at<cv::Vec3b>(0, 0));
    if (chroma(lab) >= kMostCast || lab[0] <= kDarkestPaperL)
        return;
    cv::multiply(bgr, cv::Scalar(255.0 / paper[0], 255.0 / paper[1], 255.0 / paper[2]), bgr);
}

cv::Mat inkOf(const cv::Mat& lines, const cv::Mat& lab, const cv::Mat& darkness)
{
    cv::Mat ink(lab.size(), CV_8U, cv::Scalar(0));
    for (int y = 0; y < lab.rows; ++y) {
        const cv::Vec3b* in = lab.ptr<cv::Vec3b>(y);
        const std::uint8_t* line = lines.ptr<std::uint8_t>(y);
        std::uint8_t* out = ink.ptr<std::uint8_t>(y);
        for (int x = 0; x < lab.cols; ++x)
            out[x] = line[x] && chroma(unpackLab(in[x])) < kInkChroma ? 255 : 0;
    }
    cv::Mat thick, nearThick;
    cv::morphologyEx(ink, thick, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {kThickInk, kThickInk}));
    cv::dilate(thick, nearThick, square(7)); // a fill's soft rim is no line
    // How dark the picture's lines are: the darker tenth of their pixels.
    std::vector<int> level(256, 0);
    int thin = 0;
    for (int y = 0; y < ink.rows; ++y)
        for (int x = 0; x < ink.cols; ++x)
            if (ink.at<std::uint8_t>(y, x) && !nearThick.at<std::uint8_t>(y, x)) {
                ++level[darkness.at<std::uint8_t>(y, x)];
                ++thin;
            }
    int lineDarkness = 255;
    if (thin >= kLeastLines * double(ink.total())) {
        int seen = 0;
        while (lineDarkness > 0 && (seen += level[std::size_t(lineDarkness)]) * 10 < thin)
            --lineDarkness;
    }
    const int black = std::min(kBlackFill, lineDarkness - kFillBelowLines);
    // The fills lighter than black: areas of grey and shadows.
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(thick, parts, stats, centroids, 8, CV_32S);
    std::vector<double> sum(std::size_t(n), 0);
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            sum[std::size_t(parts.at<int>(y, x))] += darkness.at<std::uint8_t>(y, x);
    cv::Mat grey(ink.size(), CV_8U, cv::Scalar(0));
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x) {
            const int part = parts.at<int>(y, x);
            if (part == 0)
                continue;
            const double mean = sum[std::size_t(part)] / stats.at<int>(part, cv::CC_STAT_AREA);
            // Black drawn over or along the fill (an outline it touches, a wheel in a
            // shadow) stays ink.
            const int here = darkness.at<std::uint8_t>(y, x);
            if (mean < black && here < std::max(double(kBlackFill), mean + kDrawnOver))
                grey.at<std::uint8_t>(y, x) = 255;
        }
    dropSoftMarks(ink, darkness, black);
    if (cv::countNonZero(grey) == 0)
        return ink;
    // With the lighter ink joined to them (a soft rim, a shadow's fall-off), but not the
    // black lines round them.
    cv::Mat reach, lighter, joined;
    cv::dilate(grey, reach, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kThickInk + 1, 2 * kThickInk + 1}));
    cv::bitwise_and(ink & (darkness < black), reach, lighter);
    lighter |= grey;
    const int m = cv::connectedComponents(lighter, parts, 8, CV_32S);
    std::vector<char> touches(std::size_t(m), 0);
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            touches[std::size_t(parts.at<int>(y, x))] |= grey.at<std::uint8_t>(y, x) != 0;
    cv::Mat removed(ink.size(), CV_8U, cv::Scalar(0));
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            if (touches[std::size_t(parts.at<int>(y, x))] && parts.at<int>(y, x) > 0)
                removed.at<std::uint8_t>(y, x) = 255;
    ink.setTo(0, removed);
    // The tips of a shadow's fall-off beyond that reach go with it: small pieces of the
    // lighter ink that the removal cut off.
    cv::dilate(removed, removed, square(3));
    cv::Mat tips, tipStats, tipCentres;
    const int t = cv::connectedComponentsWithStats(ink & (darkness < black), tips, tipStats, tipCentres, 8, CV_32S);
    std::vector<char> cut(std::size_t(t), 0);
    for (int y = 0; y < tips.rows; ++y)
        for (int x = 0; x < tips.cols; ++x)
            cut[std::size_t(tips.at<int>(y, x))] |= removed.at<std::uint8_t>(y, x) != 0;
    for (int y = 0; y < tips.rows; ++y)
        for (int x = 0; x < tips.cols; ++x) {
            const int tip = tips.at<int>(y, x);
            if (tip > 0 && cut[std::size_t(tip)] && tipStats.at<int>(tip, cv::CC_STAT_AREA) <= kThickInk * kThickInk)
                ink.at<std::uint8_t>(y, x) = 0;
        }
    return ink;
}

} // namespace colourart
