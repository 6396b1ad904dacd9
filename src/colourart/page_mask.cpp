#include "page_mask.h"

#include "lineart/components.h"
#include "lineart/resample.h"
#include "lineart/tuning.h"
#include "outlines.h"
#include "picture.h"
#include "regions.h"
#include "silhouette.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace colourart {

namespace {

// A colour step of this much (L*a*b* a pixel) is an edge between two areas.
constexpr float kEdge = 6;
// A black shape larger than this share of the page would be a blot: it is outlined.
constexpr double kLargestBlack = 0.03;
// An area smaller than this share of the page joins its closest neighbour.
constexpr double kSmallestArea = 0.0005;
// A page with less ink than this looks blank, with more it looks like a blot.
constexpr double kLeastInk = 0.003, kMostInk = 0.35;

cv::Mat maskOf(lineart::Plane& plane)
{
    return cv::Mat(plane.height, plane.width, CV_8U, plane.pixels.data());
}

double inkShare(lineart::Plane& mask)
{
    return cv::countNonZero(maskOf(mask)) / (double(mask.width) * mask.height);
}

// Pixels of the mask's parts of at least `smallest` pixels.
int largeParts(const cv::Mat& mask, int smallest)
{
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, parts, stats, centroids, 8, CV_32S);
    int total = 0;
    for (int i = 1; i < n; ++i)
        if (stats.at<int>(i, cv::CC_STAT_AREA) >= smallest)
            total += stats.at<int>(i, cv::CC_STAT_AREA);
    return total;
}

// The picture is a drawing, ink on paper, when the line-art page's lines account for
// it: every edge of the picture lies on a line, and no thick ink lies on anything but
// black or dark grey (a dark colour, a shading or a shadow the line finder took for ink
// would). That holds however wide its lines and however large its black fills.
bool isDrawing(lineart::Plane& lines, const cv::Mat& lab, const cv::Mat& gradient)
{
    const double page = double(lines.width) * lines.height;
    const cv::Mat ink = maskOf(lines) > 0;
    const int speck = std::max(20, int(0.0001 * page));
    cv::Mat near, unexplained;
    cv::dilate(ink, near, cv::getStructuringElement(cv::MORPH_RECT, {7, 7}));
    cv::bitwise_and(gradient > kEdge, ~near, unexplained);
    if (largeParts(unexplained, speck) > 0.0005 * page)
        return false;
    cv::Mat core, colouredInk;
    cv::erode(ink, core, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
    cv::bitwise_and(core, ~blackPixels(lab, 45), colouredInk);
    return largeParts(colouredInk, speck) <= 0.001 * page;
}

// Areas of similar colour, outlined, with black kept black. A photo can come out too
// busy or too plain for these settings: then once more, joining more or splitting more.
// `edges` is the gradient before the mean shift, which turns a soft gradient into steps.
lineart::Plane colourPage(lineart::Plane& lines, const cv::Mat& smooth, const cv::Mat& lab, const cv::Mat& gradient,
                          const cv::Mat& edges, float grow)
{
    const double page = double(smooth.cols) * smooth.rows;
    RegionSettings settings;
    settings.smallest = std::max(4, int(kSmallestArea * page));
    settings.reach = int(std::lround(grow));
    const cv::Mat black = blackPixels(lab, 25);
    int largestBlack = int(kLargestBlack * page);
    cv::Mat drawnLines = thinParts(lab); // the same however the areas come out
    cv::bitwise_or(drawnLines, darkOutlines(lab), drawnLines);
    lineart::Plane ink;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Regions regions = colourRegions(smooth, lab, gradient, edges, settings);
        cv::Mat kept = solidBlack(black, largestBlack);
        cv::bitwise_or(kept, strokesInside(maskOf(lines) > 0, regions.labels), kept);
        cv::bitwise_or(kept, drawnLines, kept);
        cv::bitwise_or(kept, bands(regions.labels, regions.count, lab), kept);
        ink = outlinedAreas(regions.labels, kept);
        lineart::removeSpecks(ink, lineart::kSpeckArea);
        lineart::fillPinholes(ink, lineart::kSpeckArea);
        closeAlong(ink, drawnLines);
        fillSlivers(ink);
        const double share = inkShare(ink);
        if (share > kMostInk) {
            settings.most = std::max(2, regions.count / 3);
            settings.merge *= 1.5f;
            largestBlack /= 4;
        } else if (share < kLeastInk && attempt == 0) {
            settings.flat /= 2;
            settings.merge /= 2;
        } else {
            break;
        }
    }
    return ink;
}

} // namespace

lineart::Plane pageMask(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow, int side)
{
    if (!argb || width <= 0 || height <= 0 || pixelsPerRow < std::size_t(width) || side <= 0)
        return {};
    const lineart::Size fit = lineart::fittedSize(width, height, side);
    const cv::Mat picture = pagePicture(argb, width, height, pixelsPerRow, {fit.width, fit.height});
    lineart::Plane lines = lineart::lineArt(lineart::inkBrightness(argb, width, height, pixelsPerRow), side);
    const float grow = std::max(1.0f, float(fit.width) / float(width));
    // A drawing keeps its lines and its black; only a silhouette becomes its outline. A
    // page that would still be a blot is left to the colour path, which outlines blots.
    const cv::Mat edgesLab = labOf(smoothed(picture));
    const cv::Mat edges = colourGradient(edgesLab, grow);
    if (isDrawing(lines, edgesLab, edges)) {
        if (isSilhouette(lines))
            lines = outlinedSilhouette(lines);
        if (inkShare(lines) <= kMostInk)
            return lines;
    }
    const cv::Mat flat = flattened(picture);
    const cv::Mat lab = labOf(flat);
    return colourPage(lines, flat, lab, colourGradient(lab, grow), edges, grow);
}

} // namespace colourart
