#include "picture_parts.h"

#include "lineart/components.h"
#include "lineart/gap_closing.h"
#include "lineart/paper.h"
#include "lineart/resample.h"
#include "lineart/tuning.h"
#include "photoart/photo_page.h"
#include "photoart/photo_test.h"
#include "ink.h"
#include "outlines.h"
#include "picture.h"
#include "regions.h"
#include "silhouette.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace colourart {

namespace {

// Inside an area of colour only ink darker than this (L*) is ink: a black line. A
// lighter grey there is the area's own shading, or the rim the line finder sees round
// a large dark grey area; a dark-coloured band is an outline band (darkOutlines).
constexpr float kInkInColour = 25;
// An area is of colour when its chroma is at least kColourChroma or its L* at least
// kGreyStep below the paper's; a near-white tint is paper. A pale grey (kPaleStep below
// the paper) is an area of its own on the open paper (a light grey cloud), but inside
// an area closed by ink it is that area's shading.
constexpr float kColourChroma = 8, kGreyStep = 25, kPaleStep = 12;
// A pale area stands on the paper with a plain edge (a colour step of at least kEdge,
// L*a*b* a pixel, along half its border away from the ink, kLeastEdge pixels at least);
// a shadow or the light falling off fades out instead.
constexpr float kEdge = 6;
constexpr int kLeastEdge = 20;
// A grey area lighter than mid grey against its paper (kShadowDarkness, 0 … 255, the
// paper's light flattened away) on the open paper, with at least kShadowAlong
// of its border along the ink and kShadowFree on a plain edge of its own, is a drawn
// shape's shadow cast on the paper (an outlined grey shape has little border of its own).
constexpr int kShadowDarkness = 128;
constexpr double kShadowAlong = 0.25, kShadowFree = 0.2;
// A pale grey is this much darker than the paper round it (0 … 255, the paper's light
// flattened away), as kPaleStep is in L*: with no pixel of colour nor of such a grey,
// the picture is ink on paper.
constexpr int kPaleDarkness = 30;
// An area more than this share ink, or within two pixels of it, is the ink itself (a
// black fill, a thick line, the grey rim along a line).
constexpr double kInkArea = 0.5;
// Areas of colour covering this share of the page make the picture a colour picture.
constexpr double kLeastColour = 0.002;
// A black shape larger than this share of the page, where it meets colour or the page
// would be a blot, is outlined three pixels wide.
constexpr double kLargestBlack = 0.03;
constexpr int kBlotOutline = 3;
// An area smaller than this share of the page joins its closest neighbour.
constexpr double kSmallestArea = 0.0005;
// A white pocket smaller than this share of the page (a ten-pixel square on a page 700
// pixels a side), among areas of colour, is a crumb too small for a child to hit: the
// inside of a seed's outline, the gap between two strokes of a feather.
constexpr double kCrumbArea = 0.0002;
// Ink specks of at most this many pixels among areas of colour are crumbs too: a
// photo's grain, a JPEG's blocks (lineart::kSpeckArea clears smaller ones everywhere).
constexpr int kInkCrumb = 24;
// The widest gap closed in the page's lines, as a share of its longer side (as the line
// finder closes them).
constexpr double kGapShare = 0.01;
// A page with less ink than this looks blank, with more it looks like a blot.
constexpr double kLeastInk = 0.003, kMostInk = 0.35;

cv::Mat matOf(lineart::Plane& plane) { return cv::Mat(plane.height, plane.width, CV_8U, plane.pixels.data()); }

lineart::Plane planeOf(const cv::Mat& mask)
{
    lineart::Plane plane(mask.cols, mask.rows);
    for (int y = 0; y < mask.rows; ++y) {
        const std::uint8_t* in = mask.ptr<std::uint8_t>(y);
        std::uint8_t* out = plane.row(y);
        for (int x = 0; x < mask.cols; ++x)
            out[x] = in[x] ? 1 : 0;
    }
    return plane;
}

double shareOf(const cv::Mat& mask) { return cv::countNonZero(mask) / (double(mask.cols) * mask.rows); }

cv::Mat square(int side) { return cv::getStructuringElement(cv::MORPH_RECT, {side, side}); }

float chroma(const cv::Vec3f& lab) { return std::hypot(lab[1], lab[2]); }

// Whether a colour stands apart from the paper's (L*a*b*, unpacked).
bool isColour(float l, float chroma) { return chroma >= kColourChroma || 100 - l >= kGreyStep; }
bool isPale(float l) { return 100 - l >= kPaleStep; }

// The paper outside everything the ink closes: the parts of what is not ink (4-connected,
// as the fill spreads) that reach the page's border. 255, else 0.
cv::Mat openPaper(const cv::Mat& ink)
{
    cv::Mat parts;
    const int n = cv::connectedComponents(ink == 0, parts, 4, CV_32S);
    std::vector<char> open(std::size_t(n), 0);
    for (int x = 0; x < parts.cols; ++x)
        open[std::size_t(parts.at<int>(0, x))] = open[std::size_t(parts.at<int>(parts.rows - 1, x))] = 1;
    for (int y = 0; y < parts.rows; ++y)
        open[std::size_t(parts.at<int>(y, 0))] = open[std::size_t(parts.at<int>(y, parts.cols - 1))] = 1;
    cv::Mat out(ink.size(), CV_8U);
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            out.at<std::uint8_t>(y, x) = ink.at<std::uint8_t>(y, x) == 0 && open[std::size_t(parts.at<int>(y, x))] ? 255 : 0;
    return out;
}

// Pixels with a colour of their own (chroma at least kColourChroma): 255, else 0.
cv::Mat chromatic(const cv::Mat& lab)
{
    cv::Mat out(lab.size(), CV_8U);
    for (int y = 0; y < lab.rows; ++y)
        for (int x = 0; x < lab.cols; ++x)
            out.at<std::uint8_t>(y, x) = chroma(unpackLab(lab.at<cv::Vec3b>(y, x))) >= kColourChroma ? 255 : 0;
    return out;
}

// Pixels whose colour stands apart from the paper's: 255, else 0.
cv::Mat paperless(const cv::Mat& lab)
{
    cv::Mat out(lab.size(), CV_8U);
    for (int y = 0; y < lab.rows; ++y)
        for (int x = 0; x < lab.cols; ++x) {
            const cv::Vec3f c = unpackLab(lab.at<cv::Vec3b>(y, x));
            out.at<std::uint8_t>(y, x) = isColour(c[0], chroma(c)) ? 255 : 0;
        }
    return out;
}

// The areas of colour: those whose colour stands apart from the paper's and that are
// not the ink itself (`ink`, with its rims), nor the shadow a shape drawn in black
// (`black`, with its rims) casts on the paper.
cv::Mat colourAreas(const Regions& regions, const cv::Mat& lab, const cv::Mat& gradient, const cv::Mat& ink, const cv::Mat& black,
                    const cv::Mat& open, const cv::Mat& darkness)
{
    struct Sums {
        double l = 0, a = 0, b = 0, darkness = 0;
        int pixels = 0, ink = 0, open = 0;
        int border = 0, edge = 0; // pixels of its border away from the ink, and those on a plain edge
        int inkBorder = 0;        // pixels of its border along black ink
    };
    std::vector<Sums> sums(std::size_t(regions.count));
    for (int y = 0; y + 1 < lab.rows; ++y)
        for (int x = 0; x + 1 < lab.cols; ++x) {
            const int here = regions.labels.at<int>(y, x);
            for (const int there : {regions.labels.at<int>(y, x + 1), regions.labels.at<int>(y + 1, x)})
                if (there != here && black.at<std::uint8_t>(y, x)) {
                    ++sums[std::size_t(here)].inkBorder;
                    ++sums[std::size_t(there)].inkBorder;
                } else if (there != here && !ink.at<std::uint8_t>(y, x)) {
                    const bool edge = gradient.at<float>(y, x) >= kEdge;
                    for (const int side : {here, there}) {
                        ++sums[std::size_t(side)].border;
                        sums[std::size_t(side)].edge += edge;
                    }
                }
        }
    for (int y = 0; y < lab.rows; ++y)
        for (int x = 0; x < lab.cols; ++x) {
            Sums& s = sums[std::size_t(regions.labels.at<int>(y, x))];
            ++s.pixels;
            if (ink.at<std::uint8_t>(y, x)) { // the area's colour is measured away from the ink
                ++s.ink;
                continue;
            }
            const cv::Vec3f c = unpackLab(lab.at<cv::Vec3b>(y, x));
            s.l += c[0], s.a += c[1], s.b += c[2];
            s.darkness += darkness.at<std::uint8_t>(y, x);
            s.open += open.at<std::uint8_t>(y, x) != 0;
        }
    std::vector<char> coloured(sums.size(), 0);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const Sums& s = sums[i];
        if (s.pixels == 0 || s.ink > kInkArea * s.pixels)
            continue;
        const double own = s.pixels - s.ink;
        const float l = float(s.l / own);
        const bool edged = s.border >= kLeastEdge && 2 * s.edge >= s.border; // not a shadow fading out
        const float c = float(std::hypot(s.a / own, s.b / own));
        const bool open = 2 * s.open > own;
        // A grey lighter than mid grey lying on the open paper against a drawn shape is
        // that shape's shadow, not a part of its own.
        const int around = s.inkBorder + s.border;
        const bool shadow = c < kColourChroma && s.darkness < kShadowDarkness * own && open && s.inkBorder >= kShadowAlong * around &&
                            s.edge >= kShadowFree * around;
        coloured[i] = !shadow && (isColour(l, c) || (isPale(l) && open && edged));
    }
    return partsMask(regions.labels, coloured);
}

// Black shapes too large to stay black where they meet colour, or when the page would
// be a blot: each becomes its outline.
void outlineBlots(cv::Mat& page, const cv::Mat& ink, const cv::Mat& colour, int largest, bool blot)
{
    cv::Mat shapes = blots(ink, largest), near;
    if (!blot) {
        cv::dilate(colour, near, square(5));
        cv::Mat parts;
        const int n = cv::connectedComponents(shapes, parts, 8, CV_32S);
        std::vector<char> meets(std::size_t(n), 0);
        for (int y = 0; y < parts.rows; ++y)
            for (int x = 0; x < parts.cols; ++x)
                meets[std::size_t(parts.at<int>(y, x))] |= near.at<std::uint8_t>(y, x) != 0;
        for (int y = 0; y < parts.rows; ++y)
            for (int x = 0; x < parts.cols; ++x)
                if (!meets[std::size_t(parts.at<int>(y, x))])
                    shapes.at<std::uint8_t>(y, x) = 0;
    }
    if (cv::countNonZero(shapes) == 0)
        return;
    cv::Mat inside;
    cv::erode(shapes, inside, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kBlotOutline + 1, 2 * kBlotOutline + 1}));
    page.setTo(0, inside);
}

// The black parts (8-connected) that are lines throughout: no part of them is a shape
// (blots), so that the narrow neck of a black shape between two areas is no line.
cv::Mat blackLines(const cv::Mat& black)
{
    const cv::Mat shapes = blots(black, 0);
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(black, parts, stats, centroids, 8, CV_32S);
    std::vector<char> line(std::size_t(n), 1);
    line[0] = 0;
    for (int i = 1; i < n; ++i)
        line[std::size_t(i)] = stats.at<int>(i, cv::CC_STAT_AREA) > lineart::kSpeckArea;
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            if (shapes.at<std::uint8_t>(y, x))
                line[std::size_t(parts.at<int>(y, x))] = 0;
    return partsMask(parts, line);
}

// Which of the `n` labelled parts touch a pixel of `nearColour`.
std::vector<char> partsAmong(const cv::Mat& parts, int n, const cv::Mat& nearColour)
{
    std::vector<char> among(std::size_t(n), 0);
    for (int y = 0; y < parts.rows; ++y)
        for (int x = 0; x < parts.cols; ++x)
            among[std::size_t(parts.at<int>(y, x))] |= nearColour.at<std::uint8_t>(y, x) != 0;
    return among;
}

// Clears the ink specks of the page (8-connected) of at most `largest` pixels that lie
// among areas of colour.
void clearSpecks(cv::Mat& page, const cv::Mat& nearColour, int largest)
{
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(page, parts, stats, centroids, 8, CV_32S);
    const std::vector<char> amongColour = partsAmong(parts, n, nearColour);
    for (int y = 0; y < page.rows; ++y)
        for (int x = 0; x < page.cols; ++x) {
            const int part = parts.at<int>(y, x);
            if (part && amongColour[std::size_t(part)] && stats.at<int>(part, cv::CC_STAT_AREA) <= largest)
                page.at<std::uint8_t>(y, x) = 0;
        }
}

// Fills the white pockets of the page (4-connected, as the fill spreads) smaller than
// `largest` pixels that lie among areas of colour and do not reach the border.
void fillCrumbs(cv::Mat& page, const cv::Mat& nearColour, int largest)
{
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(page == 0, parts, stats, centroids, 4, CV_32S);
    std::vector<char> crumb(std::size_t(n), 0);
    for (int i = 1; i < n; ++i) {
        const int* s = stats.ptr<int>(i);
        crumb[std::size_t(i)] = s[cv::CC_STAT_AREA] < largest && s[cv::CC_STAT_LEFT] > 0 && s[cv::CC_STAT_TOP] > 0 &&
                                s[cv::CC_STAT_LEFT] + s[cv::CC_STAT_WIDTH] < page.cols &&
                                s[cv::CC_STAT_TOP] + s[cv::CC_STAT_HEIGHT] < page.rows;
    }
    const std::vector<char> amongColour = partsAmong(parts, n, nearColour);
    for (int y = 0; y < page.rows; ++y)
        for (int x = 0; x < page.cols; ++x) {
            const std::size_t part = std::size_t(parts.at<int>(y, x));
            if (part && crumb[part] && amongColour[part])
                page.at<std::uint8_t>(y, x) = 255;
        }
}

// A thin part found by its colour stops a few pixels short of what it meets (there its
// colour no longer goes on both ways): the gap at its ends is closed, across and down,
// so that the areas on either side of it stay apart.
void joinThinParts(cv::Mat& page, const cv::Mat& thin)
{
    constexpr int kEnd = 8; // pixels: thinParts looks four out along a part, a JPEG blurs its ends
    if (cv::countNonZero(thin) == 0)
        return;
    cv::Mat near, across, down;
    cv::dilate(thin, near, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kEnd + 1, 2 * kEnd + 1}));
    cv::morphologyEx(page, across, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {2 * kEnd + 1, 1}));
    cv::morphologyEx(page, down, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_RECT, {1, 2 * kEnd + 1}));
    page |= (across | down) & near;
}

} // namespace

const char* kindName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Drawing:
        return "drawing";
    case PictureKind::Silhouette:
        return "silhouette";
    case PictureKind::Colour:
        return "colour";
    case PictureKind::Photo:
        return "photo";
    }
    return "";
}

PictureParts pictureParts(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow, int side)
{
    if (!argb || width <= 0 || height <= 0 || pixelsPerRow < std::size_t(width) || side <= 0)
        return {};
    const lineart::Size fit = lineart::fittedSize(width, height, side);
    cv::Mat picture = pagePicture(argb, width, height, pixelsPerRow, {fit.width, fit.height});
    if (photoart::isPhoto(picture)) {
        PictureParts photo;
        photo.kind = PictureKind::Photo;
        photo.page = photoart::photoPage(picture);
        return photo;
    }
    divideOutCast(picture);
    const lineart::Plane brightness = lineart::inkBrightness(argb, width, height, pixelsPerRow);
    lineart::Plane lines = lineart::lineArt(brightness, side);
    lineart::Plane flatGrey = lineart::resample(brightness, fit.width, fit.height);
    lineart::flattenPaper(flatGrey);
    const cv::Mat darkness = 255 - matOf(flatGrey);
    const float grow = std::max(1.0f, float(fit.width) / float(width));

    const cv::Mat lineInk = matOf(lines) > 0;
    const cv::Mat rawLab = labOf(picture);
    cv::Mat ink = inkOf(lineInk, rawLab, darkness), inkRims;
    cv::dilate(ink, inkRims, square(5)); // an area along the ink, its anti-aliased rim, is the ink's
    const cv::Mat open = openPaper(ink);
    PictureParts parts;
    cv::Mat page, colour, kept;
    // Ink on paper and nothing else (no pixel of colour, nor a grey the paper's light does
    // not explain): the page is the ink, and the picture need not be split by its colour.
    const cv::Mat colourful = ((darkness >= kPaleDarkness) | chromatic(rawLab)) & ~inkRims;
    if (shareOf(colourful) < kLeastColour && shareOf(ink) >= kLeastInk) {
        kept = ink;
        colour = cv::Mat(ink.size(), CV_8U, cv::Scalar(0));
        page = ink.clone();
    } else {
        const cv::Mat flat = flattened(picture);
        const cv::Mat lab = labOf(flat);
        const cv::Mat gradient = colourGradient(lab, grow);
        // Before the mean shift, which turns a soft gradient into steps: where flat plateaus
        // are told from soft shading.
        const cv::Mat softGradient = colourGradient(labOf(smoothed(picture)), grow);
        cv::Mat dark(rawLab.size(), CV_8U); // ink that stays ink inside colour
        for (int y = 0; y < rawLab.rows; ++y)
            for (int x = 0; x < rawLab.cols; ++x)
                dark.at<std::uint8_t>(y, x) = unpackLab(rawLab.at<cv::Vec3b>(y, x))[0] < kInkInColour ? 255 : 0;
        cv::Mat blackRims;
        cv::dilate(ink & dark, blackRims, square(5));
        // The same however the areas come out: thin parts of colour and dark outline bands,
        // where the picture is not paper (not the white between two lines of a drawing).
        const cv::Mat drawn = paperless(rawLab); // smoothing darkens the paper between two close lines
        const cv::Mat thin = thinParts(lab) & drawn;
        const cv::Mat outlineBands = darkOutlines(lab) & drawn;
        const cv::Mat drawnLines = thin | outlineBands;
        // A thin part along a dark outline band needs no joining: the band's line goes on
        // through the corners, where closing across would fill the narrow tip beside them.
        const cv::Mat unjoined = thin & ~inkRims & ~outlineBands; // the ink's own gaps are closed already
        // A black line among colour stays black at its width, however little of it the line
        // finder took (only the two edges of a black band): darkOutlines leaves black out.
        const cv::Mat black = blackLines(blackPixels(lab, kInkInColour));

        const double pageArea = double(fit.width) * fit.height;
        RegionSettings settings;
        settings.smallest = std::max(4, int(kSmallestArea * pageArea));
        settings.reach = int(std::lround(grow));
        int largestBlack = int(kLargestBlack * pageArea);
        for (int attempt = 0; attempt < 3; ++attempt) {
            Regions regions = colourRegions(flat, lab, gradient, softGradient, settings);
            // A wide outline band joins its shape: one line at the shape's border. Its inner
            // edge, where the line finder may see a line, is no stroke drawn inside the shape.
            const cv::Mat bandsApart = regions.labels.clone();
            joinOutlineBands(regions.labels, regions.count, lab);
            colour = colourAreas(regions, lab, gradient, inkRims, blackRims, open, darkness);
            kept = ink & ~(colour & ~dark);
            lineart::Plane outlined = outlinedAreas(regions.labels, cv::Mat(colour.size(), CV_8U, cv::Scalar(0)));
            cv::Mat nearColour;
            cv::dilate(colour, nearColour, square(3));
            page = kept | ((matOf(outlined) > 0) & nearColour);
            cv::dilate(colour, nearColour, square(7));
            page |= drawnLines | ((black | strokesInside(lineInk, bandsApart)) & nearColour);
            page |= bands(regions.labels, regions.count, lab) & drawn; // a band of its own colour is one line
            joinThinParts(page, unjoined);
            // Among areas of colour the lines are closed as a drawing's are; a drawing's own
            // gaps were closed by the line finder already.
            lineart::Plane closed = planeOf(page);
            lineart::closeGaps(closed, std::max(2, int(std::lround(std::max(closed.width, closed.height) * kGapShare))));
            page |= (matOf(closed) > 0) & nearColour;
            // No white sliver along a line among colour, nor between a line's soft edge and
            // the border beside it.
            lineart::Plane along = planeOf(page);
            closeAlong(along, drawnLines);
            page |= (matOf(along) > 0) & nearColour;
            lineart::Plane sliverless = planeOf(page);
            fillSlivers(sliverless);
            page |= matOf(sliverless) > 0;
            // Without colour, black is what was drawn, however much of it there is.
            const bool hasColour = shareOf(colour) >= kLeastColour;
            outlineBlots(page, kept, colour, largestBlack, hasColour && shareOf(page) > kMostInk);
            fillCrumbs(page, nearColour | drawn, int(kCrumbArea * pageArea)); // a pocket of a colour too thin to be an area
            clearSpecks(page, nearColour, kInkCrumb);
            const double share = shareOf(page);
            if (hasColour && share > kMostInk) {
                settings.most = std::max(2, regions.count / 3);
                settings.merge *= 1.5f;
                largestBlack /= 4;
            } else if (share < kLeastInk && attempt == 0) { // colour too pale to tell apart at first
                settings.flat /= 2;
                settings.merge /= 2;
            } else {
                break;
            }
        }
    }
    parts.page = planeOf(page);
    parts.kind = shareOf(colour) >= kLeastColour ? PictureKind::Colour : PictureKind::Drawing;
    if (isSilhouette(parts.page)) {
        parts.page = outlinedSilhouette(parts.page);
        parts.kind = PictureKind::Silhouette;
    }
    lineart::removeSpecks(parts.page, lineart::kSpeckArea);
    lineart::fillPinholes(parts.page, lineart::kSpeckArea);
    parts.ink = planeOf(kept);
    parts.colour = planeOf(colour);
    return parts;
}

} // namespace colourart
