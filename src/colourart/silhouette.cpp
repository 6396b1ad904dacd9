#include "silhouette.h"

#include "picture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace colourart {

namespace {

// A shape is solid when black covers at least this share of what its outline encloses,
// and it is at least this thick on the whole (twice its area over its outline's length):
// a line, however long, is no shape.
constexpr double kSolid = 0.8, kThinnest = 10;
// Solid shapes smaller than this share of the page (pupils, dots) are details.
constexpr double kSmallestShape = 0.005;
// A white area closed by other lines, this large a share of the page, is one to colour.
constexpr double kSmallestArea = 0.001;
// A silhouette's shapes cover at least this share of the page together.
constexpr double kLeastSilhouette = 0.02;
// Everything else drawn, as a share of the shapes' own outline, that still leaves the
// picture a silhouette.
constexpr double kMostDrawn = 0.5;
// White lines up to this width in a silhouette become black lines; wider details (an
// eye) are outlined. And the width of a silhouette's outline.
constexpr int kWhiteLine = 6, kOutline = 3;

// The ink's parts and the outlines around them and their holes.
struct Shapes {
    cv::Mat labels;           // CV_32S, 0 paper, 1 … parts of ink (8-connected)
    std::vector<char> solid;  // by label: a large solid shape
    double solidArea = 0;     // the solid shapes' pixels
    double solidOutline = 0;  // the length of their outer outlines
    double drawn = 0;         // the length of everything else drawn
    int otherAreas = 0;       // white areas closed by other lines
};

Shapes shapesOf(const cv::Mat& ink)
{
    Shapes s;
    const int parts = cv::connectedComponents(ink, s.labels, 8, CV_32S);
    s.solid.assign(std::size_t(parts), 0);
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy; // next, previous, first child, parent
    cv::findContours(ink.clone(), contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);
    const double page = double(ink.rows) * ink.cols;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (hierarchy[i][3] >= 0)
            continue; // a hole, taken with its part
        const double enclosed = cv::contourArea(contours[i]) + cv::arcLength(contours[i], true) / 2;
        double holes = 0, holeOutlines = 0, largestHole = 0;
        for (int h = hierarchy[i][2]; h >= 0; h = hierarchy[std::size_t(h)][0]) {
            const double area = cv::contourArea(contours[std::size_t(h)]);
            holes += area;
            largestHole = std::max(largestHole, area);
            holeOutlines += cv::arcLength(contours[std::size_t(h)], true);
        }
        const double outline = cv::arcLength(contours[i], true);
        const double black = enclosed - holes;
        if (enclosed >= kSmallestShape * page && black >= kSolid * enclosed && 2 * black >= kThinnest * outline) {
            s.solid[std::size_t(s.labels.at<int>(contours[i][0]))] = 1;
            s.solidArea += black;
            s.solidOutline += outline;
            s.drawn += holeOutlines; // each white detail drawn once, round its edge
        } else {
            s.drawn += (outline + holeOutlines) / 2; // a line has an edge on either side
            s.otherAreas += largestHole >= kSmallestArea * page;
        }
    }
    return s;
}

cv::Mat solidShapes(const Shapes& s)
{
    return partsMask(s.labels, s.solid);
}

cv::Mat maskOf(const lineart::Plane& plane)
{
    return cv::Mat(plane.height, plane.width, CV_8U, const_cast<std::uint8_t*>(plane.pixels.data())) > 0;
}

} // namespace

bool isSilhouette(const lineart::Plane& lines)
{
    const cv::Mat ink = maskOf(lines);
    const Shapes s = shapesOf(ink);
    return s.solidArea >= kLeastSilhouette * double(ink.rows) * ink.cols // shapes large enough to colour
           && s.otherAreas == 0                                         // no other area drawn
           && s.drawn <= kMostDrawn * s.solidOutline;                   // and few lines besides
}

lineart::Plane outlinedSilhouette(const lineart::Plane& lines)
{
    const cv::Mat ink = maskOf(lines);
    const cv::Mat shapes = solidShapes(shapesOf(ink));
    cv::Mat closed, inside, whiteLines;
    cv::morphologyEx(shapes, closed, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_ELLIPSE, {kWhiteLine + 1, kWhiteLine + 1}));
    cv::bitwise_and(closed, ~shapes, whiteLines);
    cv::erode(closed, inside, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kOutline + 1, 2 * kOutline + 1}));
    lineart::Plane page = lines;
    cv::Mat out(page.height, page.width, CV_8U, page.pixels.data());
    out.setTo(0, inside);
    out.setTo(1, whiteLines);
    return page;
}

} // namespace colourart
