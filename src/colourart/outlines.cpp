#include "outlines.h"

#include "lineart/tuning.h"
#include "picture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <unordered_map>
#include <utility>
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

// Bands up to this far from their border to their middle (pixels) are lines as wide as
// a felt pen's, whatever they run along; wider ones, up to kHalfWidestOutline, only
// where they outline a shape (a line about 20 pixels wide on a page 700 pixels long).
constexpr float kHalfWidestBand = 5, kHalfWidestOutline = 10;

// How far each pixel lies inside its area (CV_32F, pixels; 0 on the area's border).
cv::Mat depthInAreas(const cv::Mat& labels)
{
    cv::Mat inside(labels.size(), CV_8U);
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        const int* above = y > 0 ? labels.ptr<int>(y - 1) : row;
        const int* below = y + 1 < labels.rows ? labels.ptr<int>(y + 1) : row;
        std::uint8_t* out = inside.ptr<std::uint8_t>(y);
        for (int x = 0; x < labels.cols; ++x) {
            const int l = row[x];
            out[x] = above[x] == l && below[x] == l && (x == 0 || row[x - 1] == l) && (x + 1 == labels.cols || row[x + 1] == l)
                         ? 255
                         : 0;
        }
    }
    cv::Mat depth;
    cv::distanceTransform(inside, depth, cv::DIST_L2, 3);
    return depth;
}

// What the band rules ask of each area of a labelling.
struct AreaFacts {
    struct Area {
        float deepest = 0;                   // pixels from its border to its middle
        cv::Vec3f colour{0, 0, 0};           // mean L*a*b*
        bool even = false;                   // of one even colour
        bool evenCore = false;               // the same away from its anti-aliased rim (kRim)
        int border = 0;                      // pixels of its border with other areas (the page's edge aside)
        bool onEdge = false;                 // it reaches the page's edge
        std::unordered_map<int, int> sides;  // border pixels with each neighbour (areas up to `upTo` deep)
    };
    std::vector<Area> areas;
    std::size_t size() const { return areas.size(); }
    const Area& operator[](std::size_t l) const { return areas[l]; }
};

// One pass for the facts, another for the borders. `upTo`: how deep an area whose sides
// are counted may be (the rest only need their border's length).
AreaFacts areaFacts(const cv::Mat& labels, int count, const cv::Mat& lab, float upTo)
{
    constexpr float kUneven = 8; // L*a*b*, root mean square about its mean: fur or grass in a photo is no band
    constexpr float kRim = 2;    // pixels: a blurred or JPEG-smeared edge, blended with the sides
    AreaFacts facts;
    facts.areas.resize(std::size_t(count));
    std::vector<AreaFacts::Area>& areas = facts.areas;
    const cv::Mat depth = depthInAreas(labels);
    std::vector<float> square(areas.size(), 0), coreSquare(areas.size(), 0);
    std::vector<cv::Vec3f> core(areas.size(), cv::Vec3f(0, 0, 0));
    std::vector<int> size(areas.size(), 0), coreSize(areas.size(), 0);
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        const float* d = depth.ptr<float>(y);
        const cv::Vec3b* c = lab.ptr<cv::Vec3b>(y);
        for (int x = 0; x < labels.cols; ++x) {
            AreaFacts::Area& area = areas[std::size_t(row[x])];
            area.deepest = std::max(area.deepest, d[x]);
            area.onEdge |= x == 0 || y == 0 || x + 1 == labels.cols || y + 1 == labels.rows;
            const cv::Vec3f here = unpackLab(c[x]);
            area.colour += here;
            square[std::size_t(row[x])] += here.dot(here);
            ++size[std::size_t(row[x])];
            if (d[x] >= kRim) {
                core[std::size_t(row[x])] += here;
                coreSquare[std::size_t(row[x])] += here.dot(here);
                ++coreSize[std::size_t(row[x])];
            }
        }
    }
    for (std::size_t l = 0; l < areas.size(); ++l)
        if (size[l] > 0) {
            areas[l].colour /= float(size[l]);
            areas[l].even = square[l] / float(size[l]) - areas[l].colour.dot(areas[l].colour) <= kUneven * kUneven;
            const cv::Vec3f mean = coreSize[l] > 0 ? core[l] / float(coreSize[l]) : areas[l].colour;
            areas[l].evenCore = coreSize[l] > 0 ? coreSquare[l] / float(coreSize[l]) - mean.dot(mean) <= kUneven * kUneven : areas[l].even;
        }
    auto meet = [&](int a, int b) {
        if (a == b)
            return;
        for (const auto& [one, other] : {std::pair{a, b}, std::pair{b, a}}) {
            AreaFacts::Area& area = areas[std::size_t(one)];
            ++area.border;
            if (area.deepest <= upTo)
                ++area.sides[other];
        }
    };
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        const int* below = y + 1 < labels.rows ? labels.ptr<int>(y + 1) : nullptr;
        for (int x = 0; x < labels.cols; ++x) {
            if (x + 1 < labels.cols)
                meet(row[x], row[x + 1]);
            if (below)
                meet(row[x], below[x]);
        }
    }
    return facts;
}

// The shapes that area `l` outlines, most closely followed first (none when it is no
// outline): areas at least kNarrower times as deep as `l`, away from the page's edge
// (which the paper round a picture reaches), with most of their border along `l` (or
// along the pieces the band was cut into: thin areas of its colour); and `l` is darker
// than what lies along most of its own border. A belt, a flag's stripe or a road only
// crosses its neighbours, and follows no area's border so far round.
std::vector<int> outlinedShapes(const AreaFacts& facts, std::size_t l)
{
    constexpr float kNarrower = 3;       // a shape is at least this many times as deep as its outline
    constexpr float kFollows = 0.6f;     // of a shape's border that runs along its outline
    constexpr float kDarker = 8;         // L*: an outline is darker than its sides
    constexpr float kDarkAgainst = 0.8f; // of its border along sides it is darker than
    constexpr float kSameBand = 12;      // L*a*b*: pieces of one band differ by no more than a JPEG's noise
    const AreaFacts::Area& band = facts[l];
    if (!band.evenCore)
        return {};
    std::vector<const AreaFacts::Area*> pieces; // of the same band, this one among them
    for (const AreaFacts::Area& other : facts.areas)
        if (!other.sides.empty() && other.evenCore && cv::norm(other.colour - band.colour) < kSameBand)
            pieces.push_back(&other);
    std::vector<std::pair<float, int>> followed; // share of its border, shape
    int against = 0, border = 0;
    for (const auto& [other, length] : band.sides) {
        const AreaFacts::Area& o = facts[std::size_t(other)];
        const bool lighter = o.colour[0] - band.colour[0] >= kDarker;
        border += length;
        against += lighter ? length : 0;
        if (!lighter || o.onEdge || o.deepest < kNarrower * band.deepest)
            continue;
        int along = 0;
        for (const AreaFacts::Area* piece : pieces)
            if (const auto side = piece->sides.find(other); side != piece->sides.end())
                along += side->second;
        if (float(along) >= kFollows * float(o.border))
            followed.emplace_back(float(length) / float(o.border), other);
    }
    if (followed.empty() || float(against) < kDarkAgainst * float(border))
        return {};
    std::sort(followed.rbegin(), followed.rend());
    std::vector<int> shapes;
    for (const auto& [share, shape] : followed)
        shapes.push_back(shape);
    return shapes;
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
    return partsMask(parts, kept);
}

cv::Mat thinParts(const cv::Mat& lab)
{
    constexpr float kApart = 20, kAlike = 10; // colour differences: to each side, and between the sides
    constexpr float kOffBlend = 0.5f; // of its difference to the closer side: how far off a blend of two sides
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
    // Whether c lies near the line from a to b, as an anti-aliased edge between them does.
    auto blend = [](const cv::Vec3f& c, const cv::Vec3f& a, const cv::Vec3f& b) {
        const cv::Vec3f ab = b - a, ac = c - a;
        const float t = std::clamp(ac.dot(ab) / ab.dot(ab), 0.0f, 1.0f);
        const cv::Vec3f off = ac - t * ab;
        return off.dot(off) < kOffBlend * kOffBlend * std::min(ac.dot(ac), (c - b).dot(c - b));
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
                    found = apart(c, l, kApart) && apart(c, r, kApart) && (!apart(l, r, kAlike) || !blend(c, l, r));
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
    constexpr int kWidest = 21;               // pixels: a dark part this thick is an area
    constexpr int kRim = 5;                   // pixels: a thick part's anti-aliased rim and rounded corners
    constexpr float kHalfWidest = 9;          // pixels from a line's middle to its edge: a felt pen's line at most
    constexpr int kShortest = 30;             // pixels along a line's longer side: shorter bits are crumbs
    constexpr float kUneven = 8;              // L*, root mean square about its mean
    constexpr int kAround = 3;                // pixels: how far out what lies along a line is looked at
    constexpr float kContrast = 20;           // L*: how much lighter that is on average
    cv::Mat dark(lab.size(), CV_8U);
    for (int y = 0; y < lab.rows; ++y) {
        const cv::Vec3b* in = lab.ptr<cv::Vec3b>(y);
        std::uint8_t* out = dark.ptr<std::uint8_t>(y);
        for (int x = 0; x < lab.cols; ++x)
            out[x] = in[x][0] < kDarkest ? 255 : 0;
    }
    cv::Mat thick;
    cv::morphologyEx(dark, thick, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {kWidest, kWidest}));
    cv::dilate(thick, thick, cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * kRim + 1, 2 * kRim + 1}));
    cv::Mat lines = dark & ~thick & ~blackPixels(lab, 25);
    dropParts(lines, [](const int* part) { return std::max(part[cv::CC_STAT_WIDTH], part[cv::CC_STAT_HEIGHT]) < kShortest; });
    // A line drawn in one colour is evenly dark along its core, its anti-aliased edges
    // aside, and plainly darker than what lies along it; dark fur or feathers in a photo
    // are neither. (Its hue is no guide: a JPEG smears colour across a line this thin.)
    cv::Mat parts, core, around;
    const int n = cv::connectedComponents(lines, parts, 8, CV_32S);
    cv::erode(lines, core, cv::Mat());
    parts.convertTo(around, CV_32F); // exact for any count of parts a page holds
    cv::dilate(around, around, cv::getStructuringElement(cv::MORPH_RECT, {2 * kAround + 1, 2 * kAround + 1}));
    cv::Mat depth;
    cv::distanceTransform(lines, depth, cv::DIST_L2, 3);
    struct Part {
        float sum = 0, square = 0, aroundSum = 0, deepest = 0;
        int size = 0, aroundSize = 0;
    };
    std::vector<Part> stats(static_cast<std::size_t>(n));
    for (int y = 0; y < lab.rows; ++y) {
        const int* part = parts.ptr<int>(y);
        const float* near = around.ptr<float>(y);
        const float* d = depth.ptr<float>(y);
        const cv::Vec3b* in = lab.ptr<cv::Vec3b>(y);
        const std::uint8_t* inner = core.ptr<std::uint8_t>(y);
        for (int x = 0; x < lab.cols; ++x) {
            const float l = unpackLab(in[x])[0];
            stats[std::size_t(part[x])].deepest = std::max(stats[std::size_t(part[x])].deepest, d[x]);
            if (inner[x]) {
                Part& p = stats[std::size_t(part[x])];
                p.sum += l;
                p.square += l * l;
                ++p.size;
            } else if (part[x] == 0 && near[x] > 0) {
                Part& p = stats[std::size_t(near[x])];
                p.aroundSum += l;
                ++p.aroundSize;
            }
        }
    }
    std::vector<char> drawn(std::size_t(n), 0);
    for (std::size_t i = 1; i < stats.size(); ++i) {
        const Part& p = stats[i];
        if (p.deepest > kHalfWidest)
            continue; // the thinner stretches of a broad dark band, which is an area
        if (p.size == 0 || p.aroundSize == 0) {
            drawn[i] = p.size == 0; // too thin for a core: judged by its darkness alone
            continue;
        }
        const float mean = p.sum / float(p.size);
        drawn[i] = p.square / float(p.size) - mean * mean <= kUneven * kUneven &&
                   p.aroundSum / float(p.aroundSize) - mean >= kContrast;
    }
    for (int y = 0; y < lab.rows; ++y) {
        const int* part = parts.ptr<int>(y);
        std::uint8_t* out = lines.ptr<std::uint8_t>(y);
        for (int x = 0; x < lab.cols; ++x)
            if (!drawn[std::size_t(part[x])])
                out[x] = 0;
    }
    return lines;
}

cv::Mat bands(const cv::Mat& labels, int count, const cv::Mat& lab)
{
    constexpr float kOwnColour = 0.5f; // of its difference to the closer side: how far off the blend of its sides
    constexpr float kApart = 12;       // L*a*b*: a band differs from each side at least this much
    constexpr int kTwoSides = 8;       // tenths of its border along its two main sides; a patch of a photo has many
    const AreaFacts facts = areaFacts(labels, count, lab, kHalfWidestOutline);
    std::vector<char> band(facts.size(), 0);
    for (std::size_t l = 0; l < facts.size(); ++l) {
        const AreaFacts::Area& area = facts[l];
        if (area.sides.empty() || area.deepest > kHalfWidestOutline)
            continue;
        // Wider than a felt pen's line, only an outline round a shape is a band.
        if (area.deepest <= kHalfWidestBand ? !area.even : outlinedShapes(facts, l).empty())
            continue;
        // The two sides it borders longest; a band round a shape has the same on both.
        std::pair<int, int> first{-1, 0}, second{-1, 0};
        int border = 0;
        for (const auto& [other, length] : area.sides)
            if (border += length; length > first.second) {
                second = first;
                first = {other, length};
            } else if (length > second.second) {
                second = {other, length};
            }
        const cv::Vec3f a = facts[std::size_t(first.first)].colour;
        const cv::Vec3f b = second.first >= 0 ? facts[std::size_t(second.first)].colour : a;
        const cv::Vec3f c = area.colour, ab = b - a;
        const float t = ab.dot(ab) > 0 ? std::clamp((c - a).dot(ab) / ab.dot(ab), 0.0f, 1.0f) : 0.0f;
        const float offBlend = float(cv::norm(c - (a + t * ab)));
        const float closer = std::min(float(cv::norm(c - a)), float(cv::norm(c - b)));
        band[l] = closer >= kApart && offBlend >= kOwnColour * closer && (first.second + second.second) * 10 >= border * kTwoSides;
    }
    return partsMask(labels, band);
}

void joinOutlineBands(cv::Mat& labels, int count, const cv::Mat& lab)
{
    constexpr float kHalfWidest = 35; // pixels: the widest rim a shape is drawn with
    constexpr float kAlike = 35;      // L*a*b*: a band closer than this to its shape's colour is its rim, a shade of it
    const AreaFacts facts = areaFacts(labels, count, lab, kHalfWidest);
    // Each band's shapes, of its own hue; a band round two shapes (a cup and its foot)
    // is shared out between them, each pixel to the closest.
    std::vector<std::vector<int>> shapesOf(facts.size());
    for (std::size_t l = 0; l < facts.size(); ++l)
        if (facts[l].deepest > kHalfWidestOutline && facts[l].deepest <= kHalfWidest) // a narrower one is a line (bands)
            for (const int s : outlinedShapes(facts, l))
                if (cv::norm(facts[l].colour - facts[std::size_t(s)].colour) < kAlike)
                    shapesOf[l].push_back(s);
    std::vector<char> shape(facts.size(), 0);
    bool any = false;
    for (const std::vector<int>& shapes : shapesOf) {
        for (const int s : shapes)
            shape[std::size_t(s)] = 1;
        any |= !shapes.empty();
    }
    if (!any)
        return;
    // The closest pixel of a shape to every pixel: its label, in the distance transform's
    // numbering of the shapes' pixels (row by row, from 1).
    cv::Mat notShape(labels.size(), CV_8U), distance, nearest;
    std::vector<int> labelOf{-1};
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        std::uint8_t* out = notShape.ptr<std::uint8_t>(y);
        for (int x = 0; x < labels.cols; ++x) {
            out[x] = shape[std::size_t(row[x])] ? 0 : 255;
            if (!out[x])
                labelOf.push_back(row[x]);
        }
    }
    cv::distanceTransform(notShape, distance, nearest, cv::DIST_L2, cv::DIST_MASK_5, cv::DIST_LABEL_PIXEL);
    for (int y = 0; y < labels.rows; ++y) {
        int* row = labels.ptr<int>(y);
        const int* closest = nearest.ptr<int>(y);
        for (int x = 0; x < labels.cols; ++x) {
            const std::vector<int>& shapes = shapesOf[std::size_t(row[x])];
            if (shapes.empty())
                continue;
            const int to = labelOf[std::size_t(closest[x])];
            row[x] = std::find(shapes.begin(), shapes.end(), to) != shapes.end() ? to : shapes.front();
        }
    }
}

void fillSlivers(lineart::Plane& ink)
{
    constexpr float kWidest = 2.5f; // pixels from the white's middle to the ink: up to four pixels across
    const cv::Mat mask(ink.height, ink.width, CV_8U, ink.pixels.data());
    cv::Mat white = mask == 0, parts, depth;
    const int n = cv::connectedComponents(white, parts, 4, CV_32S);
    cv::distanceTransform(white, depth, cv::DIST_L2, 3);
    std::vector<float> deepest(std::size_t(n), 0);
    for (int y = 0; y < parts.rows; ++y) {
        const int* part = parts.ptr<int>(y);
        const float* d = depth.ptr<float>(y);
        for (int x = 0; x < parts.cols; ++x)
            deepest[std::size_t(part[x])] = std::max(deepest[std::size_t(part[x])], d[x]);
    }
    // White along the page's edge is paper round the picture, not a run between lines.
    for (int y = 0; y < parts.rows; ++y)
        for (const int x : {0, parts.cols - 1})
            deepest[std::size_t(parts.at<int>(y, x))] = kWidest + 1;
    for (int x = 0; x < parts.cols; ++x)
        for (const int y : {0, parts.rows - 1})
            deepest[std::size_t(parts.at<int>(y, x))] = kWidest + 1;
    for (int y = 0; y < parts.rows; ++y) {
        const int* part = parts.ptr<int>(y);
        std::uint8_t* out = ink.row(y);
        for (int x = 0; x < parts.cols; ++x)
            if (part[x] > 0 && deepest[std::size_t(part[x])] <= kWidest)
                out[x] = 1;
    }
}

void closeAlong(lineart::Plane& ink, const cv::Mat& lines)
{
    constexpr int kGap = 5; // pixels: the widest gap closed, and how far from the lines
    cv::Mat mask(ink.height, ink.width, CV_8U, ink.pixels.data()), closed, near;
    const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, {kGap, kGap});
    cv::morphologyEx(mask, closed, cv::MORPH_CLOSE, disc);
    cv::dilate(lines, near, disc);
    closed.copyTo(mask, near);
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
            // Both sides of a border see a different neighbour, which makes the line two pixels
            // wide: labels 1 1 2 2 give 0 1 1 0. The page's own edge gets no line, as a missing
            // neighbour counts as equal.
            out[x] = dark[x] || above[x] != l || below[x] != l || (x > 0 && row[x - 1] != l) ||
                     (x + 1 < labels.cols && row[x + 1] != l);
        }
    }
    return ink;
}

} // namespace colourart
