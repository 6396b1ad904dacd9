#include "areas.h"

#include "tuning.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <set>
#include <vector>

namespace photoart {

namespace {

constexpr int kUnset = -1;

cv::Mat labOf(const cv::Mat& bgr)
{
    // The float conversion: the 8-bit one first builds tables that cost more than the page.
    cv::Mat unit, lab;
    bgr.convertTo(unit, CV_32F, 1.0 / 255);
    cv::cvtColor(unit, lab, cv::COLOR_BGR2Lab);
    return lab;
}

// Each pixel of `side` (255 or 0 equal to `which`) gets the number of the nearest of
// `k` colours of that side, offset by `first`.
void groupColours(const cv::Mat& lab, const cv::Mat& side, std::uint8_t which, int k, int first, cv::Mat& groups)
{
    std::vector<cv::Vec3f> samples;
    for (int y = 0; y < lab.rows; y += 2)
        for (int x = 0; x < lab.cols; x += 2)
            if (side.at<std::uint8_t>(y, x) == which)
                samples.push_back(lab.at<cv::Vec3f>(y, x));
    if (samples.empty())
        return;
    k = std::min<int>(k, int(samples.size()));
    cv::Mat points(int(samples.size()), 3, CV_32F, samples.data()), assigned, centres;
    cv::setRNGSeed(0);
    cv::kmeans(points, k, assigned, {cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 10, 0.5}, 2,
               cv::KMEANS_PP_CENTERS, centres);
    for (int y = 0; y < lab.rows; ++y)
        for (int x = 0; x < lab.cols; ++x) {
            if (side.at<std::uint8_t>(y, x) != which)
                continue;
            const cv::Vec3f c = lab.at<cv::Vec3f>(y, x);
            int best = 0;
            float bestDistance = 1e30f;
            for (int i = 0; i < k; ++i) {
                const cv::Vec3f d = c - centres.at<cv::Vec3f>(i);
                const float distance = d.dot(d);
                if (distance < bestDistance)
                    bestDistance = distance, best = i;
            }
            groups.at<int>(y, x) = first + best;
        }
}

// Every unset pixel takes the label of the nearest set one reached through 4-neighbours
// (in the same region when `sameRegion`): areas too small to keep grow into their neighbours.
void fillUnset(cv::Mat& labels, const cv::Mat& region, bool sameRegion)
{
    std::deque<cv::Point> reached;
    for (int y = 0; y < labels.rows; ++y)
        for (int x = 0; x < labels.cols; ++x)
            if (labels.at<int>(y, x) != kUnset)
                reached.emplace_back(x, y);
    const cv::Point steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!reached.empty()) {
        const cv::Point p = reached.front();
        reached.pop_front();
        for (const cv::Point step : steps) {
            const cv::Point q = p + step;
            if (q.x < 0 || q.y < 0 || q.x >= labels.cols || q.y >= labels.rows || labels.at<int>(q) != kUnset)
                continue;
            if (sameRegion && region.at<std::uint8_t>(q) != region.at<std::uint8_t>(p))
                continue;
            labels.at<int>(q) = labels.at<int>(p);
            reached.push_back(q);
        }
    }
}

// The colour step between neighbouring pixels, in L*a*b* units: large on an edge,
// small across shading, which changes slowly.
cv::Mat stepsOf(const cv::Mat& lab)
{
    cv::Mat dx, dy, step;
    cv::Sobel(lab, dx, CV_32F, 1, 0, 3, 1.0 / 8);
    cv::Sobel(lab, dy, CV_32F, 0, 1, 3, 1.0 / 8);
    cv::Mat squares = dx.mul(dx) + dy.mul(dy);
    std::vector<cv::Mat> channels;
    cv::split(squares, channels);
    cv::sqrt(channels[0] + channels[1] + channels[2], step);
    return step;
}

int root(std::vector<int>& parent, int i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// Neighbouring areas of the same region with no edge between them, or of nearly the
// same colour, become one (their border follows shading, or texture, not a change of
// colour).
// Returns the number of areas left, labels renumbered 0 … n − 1.
int joinAcrossWeakBorders(cv::Mat& labels, int count, const cv::Mat& lab, const cv::Mat& region)
{
    const cv::Mat steps = stepsOf(lab);
    std::vector<cv::Vec3d> colour(count);
    std::vector<int> area(count, 0);
    struct Border {
        double step = 0;
        int length = 0;
    };
    std::vector<Border> borders(std::size_t(count) * std::size_t(count));
    const auto add = [&](int a, int b, float step) {
        Border& border = borders[std::size_t(std::min(a, b)) * count + std::max(a, b)];
        border.step += step;
        ++border.length;
    };
    std::vector<int> regionOf(count, 0);
    for (int y = 0; y < labels.rows; ++y)
        for (int x = 0; x < labels.cols; ++x) {
            const int a = labels.at<int>(y, x);
            regionOf[a] = region.at<std::uint8_t>(y, x);
            colour[a] += cv::Vec3d(lab.at<cv::Vec3f>(y, x));
            ++area[a];
            if (x + 1 < labels.cols && labels.at<int>(y, x + 1) != a)
                add(a, labels.at<int>(y, x + 1), std::max(steps.at<float>(y, x), steps.at<float>(y, x + 1)));
            if (y + 1 < labels.rows && labels.at<int>(y + 1, x) != a)
                add(a, labels.at<int>(y + 1, x), std::max(steps.at<float>(y, x), steps.at<float>(y + 1, x)));
        }
    for (int a = 0; a < count; ++a)
        colour[a] /= std::max(1, area[a]);
    std::vector<int> parent(count);
    std::iota(parent.begin(), parent.end(), 0);
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) {
            const Border& border = borders[std::size_t(a) * count + b];
            if (border.length > 0 && regionOf[a] == regionOf[b] &&
                (border.step / border.length < kWeakestEdge || cv::norm(colour[a] - colour[b]) < kAlikeColours))
                parent[root(parent, b)] = root(parent, a);
        }
    std::vector<int> renumbered(count, kUnset);
    int left = 0;
    for (int a = 0; a < count; ++a)
        if (renumbered[root(parent, a)] == kUnset)
            renumbered[root(parent, a)] = left++;
    labels.forEach<int>([&](int& label, const int*) { label = renumbered[root(parent, label)]; });
    return left;
}

struct Piece {
    int area = 0;
    int region = 0; // see subjectRegions
    cv::Vec3d colour; // the sum, then the mean, of its L*a*b*
};

// Every piece too small to keep (no label yet) joins the neighbouring area of its region
// whose colour is closest to its own, larger pieces first: grass split into light and
// dark blades becomes the ground again, not part of the sky. A piece with no labelled
// neighbour in its region keeps kUnset.
void joinSmallPieces(const cv::Mat& pieces, const std::vector<Piece>& found, std::vector<int>& labelOf)
{
    std::vector<std::pair<int, int>> touching;
    for (int y = 0; y < pieces.rows; ++y)
        for (int x = 0; x < pieces.cols; ++x) {
            const int a = pieces.at<int>(y, x);
            if (x + 1 < pieces.cols && pieces.at<int>(y, x + 1) != a)
                touching.emplace_back(a, pieces.at<int>(y, x + 1));
            if (y + 1 < pieces.rows && pieces.at<int>(y + 1, x) != a)
                touching.emplace_back(a, pieces.at<int>(y + 1, x));
        }
    std::vector<std::vector<int>> neighbours(found.size());
    for (const auto& [a, b] : touching)
        if (found[a].region == found[b].region) {
            neighbours[a].push_back(b);
            neighbours[b].push_back(a);
        }
    std::vector<cv::Vec3d> labelColour(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        if (labelOf[i] != kUnset)
            labelColour[labelOf[i]] = found[i].colour;
    std::vector<int> waiting;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (labelOf[i] == kUnset)
            waiting.push_back(int(i));
    std::sort(waiting.begin(), waiting.end(), [&](int a, int b) { return found[a].area > found[b].area; });
    for (bool joined = true; joined;) {
        joined = false;
        for (const int i : waiting) {
            if (labelOf[i] != kUnset)
                continue;
            double nearest = 1e30;
            for (const int j : neighbours[i]) {
                if (labelOf[j] == kUnset)
                    continue;
                const double distance = cv::norm(found[i].colour - labelColour[labelOf[j]]);
                if (distance < nearest)
                    nearest = distance, labelOf[i] = labelOf[j];
            }
            joined |= labelOf[i] != kUnset;
        }
    }
}

// The photo's regions: 0 the surroundings, 1 the subject's core, 2 … its limbs (legs,
// ears, a tail, a toy's arms): what of the subject a disc a fifth of its size across
// cannot reach, in parts large enough to be areas of their own.
cv::Mat subjectRegions(const cv::Mat& side)
{
    cv::Mat region = side / 255;
    const int subject = cv::countNonZero(side);
    const int across = int(kLimbWidth * std::sqrt(double(subject))) | 1;
    if (subject == 0 || across < 3)
        return region;
    cv::Mat core, limbs, parts, stats, centroids;
    cv::morphologyEx(side, core, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_ELLIPSE, {across, across}));
    cv::bitwise_and(side, ~core, limbs);
    const int n = cv::connectedComponentsWithStats(limbs, parts, stats, centroids, 4, CV_32S);
    const double smallest = kSmallestPart * double(side.total());
    int next = 2;
    for (int i = 1; i < n && next < 256; ++i)
        if (stats.at<int>(i, cv::CC_STAT_AREA) >= smallest)
            region.setTo(next++, parts == i);
    return region;
}

} // namespace

Areas photoAreas(const cv::Mat& bgr, const cv::Mat& subject)
{
    const double scale = std::min(1.0, double(kAreaSide) / std::max(bgr.cols, bgr.rows));
    const cv::Size size(std::max(1, int(std::lround(bgr.cols * scale))), std::max(1, int(std::lround(bgr.rows * scale))));
    cv::Mat small, smooth, side;
    cv::resize(bgr, small, size, 0, 0, cv::INTER_AREA);
    cv::pyrMeanShiftFiltering(small, smooth, kSmoothingReach, kSmoothingColours, 1);
    cv::resize(subject, side, size, 0, 0, cv::INTER_NEAREST);
    const cv::Mat lab = labOf(smooth);
    const cv::Mat region = subjectRegions(side);

    cv::Mat groups(size, CV_32S, cv::Scalar(0));
    groupColours(lab, side, 255, kSubjectColours, 0, groups);
    groupColours(lab, side, 0, kBackgroundColours, kSubjectColours, groups);

    // Pieces: the 4-connected parts of each colour group in each region.
    cv::Mat regions32, keys;
    region.convertTo(regions32, CV_32S);
    keys = groups * 256 + regions32;
    std::set<int> distinct(keys.begin<int>(), keys.end<int>());
    cv::Mat pieces(size, CV_32S, cv::Scalar(kUnset));
    std::vector<Piece> found;
    for (const int key : distinct) {
        cv::Mat parts, stats, centroids;
        const int n = cv::connectedComponentsWithStats(keys == key, parts, stats, centroids, 4, CV_32S);
        const int first = int(found.size()) - 1;
        for (int i = 1; i < n; ++i)
            found.push_back({stats.at<int>(i, cv::CC_STAT_AREA), key % 256, {}});
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (const int part = parts.at<int>(y, x)) {
                    pieces.at<int>(y, x) = first + part;
                    found[first + part].colour += cv::Vec3d(lab.at<cv::Vec3f>(y, x));
                }
    }
    for (Piece& piece : found)
        piece.colour /= double(piece.area);

    // Keep the largest pieces of each side that are large enough; number them anew.
    const double page = double(size.area());
    std::vector<int> order(found.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return found[a].area > found[b].area; });
    std::vector<int> renumbered(found.size(), kUnset);
    int count = 0, parts = 0, shapes = 0;
    for (const int i : order) {
        const bool inside = found[i].region > 0;
        const double smallest = (inside ? kSmallestPart : kSmallestBackground) * page;
        int& kept = inside ? parts : shapes;
        if (found[i].area >= smallest && kept < (inside ? kMostParts : kMostBackground))
            renumbered[i] = count++, ++kept;
    }
    // A region with nothing large enough kept is one area.
    std::vector<bool> hasKept(256, false);
    for (std::size_t i = 0; i < found.size(); ++i)
        hasKept[found[i].region] = hasKept[found[i].region] || renumbered[i] != kUnset;
    std::vector<int> whole(256, kUnset);
    for (const Piece& piece : found)
        if (!hasKept[piece.region] && whole[piece.region] == kUnset)
            whole[piece.region] = count++;
    joinSmallPieces(pieces, found, renumbered);

    cv::Mat labels(size, CV_32S);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int piece = pieces.at<int>(y, x);
            int label = renumbered[piece];
            if (label == kUnset)
                label = whole[found[piece].region];
            labels.at<int>(y, x) = label;
        }
    fillUnset(labels, region, true);
    fillUnset(labels, region, false);
    count = joinAcrossWeakBorders(labels, count, lab, region);
    cv::resize(labels, labels, bgr.size(), 0, 0, cv::INTER_NEAREST);
    return {labels, count};
}

} // namespace photoart
