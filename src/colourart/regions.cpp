#include "regions.h"

#include "picture.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <queue>
#include <utility>
#include <unordered_map>
#include <vector>

namespace colourart {

namespace {

// Seeds for the watershed (CV_32S, 1 … n; 0 unlabelled): the flat parts large enough.
cv::Mat seeds(const cv::Mat& gradient, float flat, int smallest, int& count)
{
    cv::Mat inside = gradient < flat;
    cv::erode(inside, inside, cv::Mat()); // cuts the narrow necks by which two areas touch
    cv::Mat parts, stats, centroids;
    const int n = cv::connectedComponentsWithStats(inside, parts, stats, centroids, 4, CV_32S);
    std::vector<int> id(std::size_t(n), 0);
    count = 0;
    for (int i = 1; i < n; ++i)
        if (stats.at<int>(i, cv::CC_STAT_AREA) >= smallest)
            id[std::size_t(i)] = ++count;
    for (int y = 0; y < parts.rows; ++y) {
        int* row = parts.ptr<int>(y);
        for (int x = 0; x < parts.cols; ++x)
            row[x] = id[std::size_t(row[x])];
    }
    return parts;
}

// Seeds that hold two or more plateaus of plainly different colours (two flat fills
// with a soft gradient between them) become those plateaus, so that the watershed
// splits the gradient between them. Returns the new count.
int splitPlateaus(cv::Mat& seeds, int count, const cv::Mat& lab, const cv::Mat& gradient, const RegionSettings& settings)
{
    constexpr int kNarrowest = 15; // pixels across: a gradient saved in 8 bits or as a JPEG has narrower flat steps
    cv::Mat plateaus = (gradient < settings.level) & (seeds > 0), parts, stats, centroids;
    cv::erode(plateaus, plateaus, cv::getStructuringElement(cv::MORPH_RECT, {kNarrowest, kNarrowest}));
    const int n = cv::connectedComponentsWithStats(plateaus, parts, stats, centroids, 4, CV_32S);
    std::vector<cv::Vec3f> colour(std::size_t(n), cv::Vec3f(0, 0, 0));
    std::vector<int> seedOf(std::size_t(n), 0);
    for (int y = 0; y < parts.rows; ++y) {
        const int* part = parts.ptr<int>(y);
        const int* seed = seeds.ptr<int>(y);
        for (int x = 0; x < parts.cols; ++x)
            if (part[x] > 0) {
                colour[std::size_t(part[x])] += unpackLab(lab.at<cv::Vec3b>(y, x));
                seedOf[std::size_t(part[x])] = seed[x];
            }
    }
    // Each seed's large plateaus, and whether any two of them differ plainly.
    std::vector<std::vector<int>> held(std::size_t(count) + 1);
    for (int i = 1; i < n; ++i)
        if (stats.at<int>(i, cv::CC_STAT_AREA) >= settings.smallest) {
            colour[std::size_t(i)] /= float(stats.at<int>(i, cv::CC_STAT_AREA));
            held[std::size_t(seedOf[std::size_t(i)])].push_back(i);
        }
    std::vector<char> split(std::size_t(count) + 1, 0);
    bool any = false;
    for (std::size_t s = 1; s < held.size(); ++s)
        for (std::size_t a = 0; a < held[s].size() && !split[s]; ++a)
            for (std::size_t b = a + 1; b < held[s].size() && !split[s]; ++b)
                any |= split[s] = cv::norm(colour[std::size_t(held[s][a])] - colour[std::size_t(held[s][b])]) >= settings.plain;
    if (!any)
        return count;
    std::vector<int> id(std::size_t(count) + 1, 0), plateauId(std::size_t(n), 0);
    int next = 0;
    for (std::size_t s = 1; s < held.size(); ++s)
        if (!split[s])
            id[s] = ++next;
        else
            for (const int p : held[s])
                plateauId[std::size_t(p)] = ++next;
    for (int y = 0; y < seeds.rows; ++y) {
        int* seed = seeds.ptr<int>(y);
        const int* part = parts.ptr<int>(y);
        for (int x = 0; x < seeds.cols; ++x)
            if (seed[x] > 0)
                seed[x] = split[std::size_t(seed[x])] ? plateauId[std::size_t(part[x])] : id[std::size_t(seed[x])];
    }
    return next;
}

// The watershed leaves -1 on the borders between areas and around the picture's edge:
// each such pixel joins the labelled neighbour closest to it in colour, judged on the
// labels as the watershed left them (so that no label creeps along a border line).
// Labels become 0-based.
void resolveBorders(cv::Mat& labels, const cv::Mat& lab)
{
    for (bool open = true, resolved = true; open && resolved;) {
        open = resolved = false;
        const cv::Mat before = labels.clone();
        for (int y = 0; y < labels.rows; ++y) {
            int* row = labels.ptr<int>(y);
            for (int x = 0; x < labels.cols; ++x) {
                if (row[x] > 0)
                    continue;
                const cv::Vec3f here = unpackLab(lab.at<cv::Vec3b>(y, x));
                float closest = std::numeric_limits<float>::max();
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= labels.cols || ny >= labels.rows || before.at<int>(ny, nx) <= 0)
                        continue;
                    const cv::Vec3f d = unpackLab(lab.at<cv::Vec3b>(ny, nx)) - here;
                    if (d.dot(d) < closest) {
                        closest = d.dot(d);
                        row[x] = before.at<int>(ny, nx);
                    }
                }
                open |= row[x] <= 0;
                resolved |= row[x] > 0;
            }
        }
    }
    labels.setTo(1, labels <= 0); // nothing labelled anywhere near: a picture of borders only
    labels -= 1;
}

// A pixel that sticks out into another area on three sides joins it: where the borders
// of three areas met, or two of them were joined, such crumbs would be spurs on the lines.
void dropCrumbs(cv::Mat& labels)
{
    const cv::Mat before = labels.clone();
    for (int y = 1; y + 1 < labels.rows; ++y) {
        const int* up = before.ptr<int>(y - 1);
        const int* mid = before.ptr<int>(y);
        const int* down = before.ptr<int>(y + 1);
        int* out = labels.ptr<int>(y);
        for (int x = 1; x + 1 < labels.cols; ++x) {
            const int around[4] = {up[x], down[x], mid[x - 1], mid[x + 1]};
            for (int i = 0; i < 2; ++i) {
                const int other = around[i];
                const int same = (around[0] == other) + (around[1] == other) + (around[2] == other) + (around[3] == other);
                if (other != mid[x] && same >= 3)
                    out[x] = other;
            }
        }
    }
}

struct Border {
    double contrast = 0; // summed colour differences across it
    int length = 0;
    double mean() const { return contrast / length; }
};

// The areas and the borders between them, joined step by step.
class AreaGraph {
public:
    AreaGraph(const cv::Mat& labels, int count, const cv::Mat& lab, int reach)
        : area_(std::size_t(count)), inside_(std::size_t(count)), colour_(std::size_t(count), cv::Vec3f(0, 0, 0)),
          borders_(std::size_t(count)), parent_(std::size_t(count)), version_(std::size_t(count))
    {
        std::iota(parent_.begin(), parent_.end(), 0);
        live_ = count;
        // Each pair of neighbouring pixels in two areas: the colour difference `reach`
        // pixels further out on either side, past the anti-aliased edge itself.
        auto across = [&](int x0, int y0, int x1, int y1) {
            const cv::Vec3f d = unpackLab(lab.at<cv::Vec3b>(y0, x0)) - unpackLab(lab.at<cv::Vec3b>(y1, x1));
            return std::sqrt(d.dot(d));
        };
        for (int y = 0; y < labels.rows; ++y) {
            const int* row = labels.ptr<int>(y);
            const int* below = y + 1 < labels.rows ? labels.ptr<int>(y + 1) : nullptr;
            for (int x = 0; x < labels.cols; ++x) {
                ++area_[std::size_t(row[x])];
                colour_[std::size_t(row[x])] += unpackLab(lab.at<cv::Vec3b>(y, x));
                const int* above = y > 0 ? labels.ptr<int>(y - 1) : row;
                inside_[std::size_t(row[x])] += above[x] == row[x] && (!below || below[x] == row[x]) &&
                                                (x == 0 || row[x - 1] == row[x]) &&
                                                (x + 1 == labels.cols || row[x + 1] == row[x]);
                if (x + 1 < labels.cols && row[x + 1] != row[x])
                    addBorder(row[x], row[x + 1],
                              across(std::max(0, x - reach), y, std::min(labels.cols - 1, x + 1 + reach), y));
                if (below && below[x] != row[x])
                    addBorder(row[x], below[x],
                              across(x, std::max(0, y - reach), x, std::min(labels.rows - 1, y + 1 + reach)));
            }
        }
    }

    // Joins the most alike neighbours while they are alike enough, an area is too
    // small, or there are too many areas. A queue holds each pair of neighbours with what
    // joining them costs; a pair whose area changed since is skipped, as it was queued
    // again with the area's new borders.
    void join(const RegionSettings& s)
    {
        struct Pair {
            double cost;
            int a, b, versionA, versionB;
            bool operator>(const Pair& other) const { return cost > other.cost; }
        };
        std::priority_queue<Pair, std::vector<Pair>, std::greater<>> queue;
        auto offer = [&](int a, int b, const Border& border) {
            // Small areas go first, each to the neighbour it differs least from; so do
            // slivers, which the outlines on their borders would leave no room.
            const bool small = std::min(inside_[std::size_t(a)], inside_[std::size_t(b)]) < s.smallest;
            queue.push({border.mean() - (small ? 1e6 : 0), a, b, version_[std::size_t(a)], version_[std::size_t(b)]});
        };
        for (int a = 0; a < int(borders_.size()); ++a)
            for (const auto& [b, border] : borders_[std::size_t(a)])
                if (a < b)
                    offer(a, b, border);
        while (!queue.empty()) {
            const Pair next = queue.top();
            queue.pop();
            if (next.versionA != version_[std::size_t(next.a)] || next.versionB != version_[std::size_t(next.b)] ||
                parent_[std::size_t(next.a)] != next.a || parent_[std::size_t(next.b)] != next.b)
                continue;
            if (next.cost >= s.merge && live_ <= s.most)
                return;
            if (next.cost >= 0 && live_ <= s.most && apart(next.a, next.b) >= s.plain)
                continue; // both stay as they are, and may still join others

            const int joined = unite(next.a, next.b);
            for (const auto& [c, border] : borders_[std::size_t(joined)])
                offer(joined, c, border);
        }
    }

    // The labels renumbered 0 … count - 1 after joining.
    int relabel(cv::Mat& labels)
    {
        std::vector<int> id(parent_.size(), -1);
        int count = 0;
        for (std::size_t a = 0; a < parent_.size(); ++a) {
            const int root = find(int(a));
            if (id[std::size_t(root)] < 0)
                id[std::size_t(root)] = count++;
            id[a] = id[std::size_t(root)];
        }
        for (int y = 0; y < labels.rows; ++y) {
            int* row = labels.ptr<int>(y);
            for (int x = 0; x < labels.cols; ++x)
                row[x] = id[std::size_t(row[x])];
        }
        return count;
    }

private:
    void addBorder(int a, int b, float contrast)
    {
        Border& ab = borders_[std::size_t(a)][b];
        ab.contrast += contrast;
        ++ab.length;
        borders_[std::size_t(b)][a] = ab;
    }

    // How far apart two areas' average colours are.
    float apart(int a, int b) const
    {
        const cv::Vec3f d = colour_[std::size_t(a)] / float(area_[std::size_t(a)]) - colour_[std::size_t(b)] / float(area_[std::size_t(b)]);
        return std::sqrt(d.dot(d));
    }

    int find(int a)
    {
        while (parent_[std::size_t(a)] != a)
            a = parent_[std::size_t(a)] = parent_[std::size_t(parent_[std::size_t(a)])];
        return a;
    }

    // The smaller area joins the larger; its borders become the larger one's. Returns
    // the area that remains.
    int unite(int a, int b)
    {
        if (area_[std::size_t(a)] < area_[std::size_t(b)])
            std::swap(a, b);
        parent_[std::size_t(b)] = a;
        area_[std::size_t(a)] += area_[std::size_t(b)];
        colour_[std::size_t(a)] += colour_[std::size_t(b)];
        inside_[std::size_t(a)] += inside_[std::size_t(b)] + 2 * borders_[std::size_t(a)][b].length; // the border between them
        --live_;
        borders_[std::size_t(a)].erase(b);
        for (const auto& [c, border] : borders_[std::size_t(b)]) {
            if (c == a)
                continue;
            Border& ac = borders_[std::size_t(a)][c];
            ac.contrast += border.contrast;
            ac.length += border.length;
            auto& theirs = borders_[std::size_t(c)];
            theirs.erase(b);
            theirs[a] = ac;
        }
        borders_[std::size_t(b)].clear();
        ++version_[std::size_t(a)];
        return a;
    }

    std::vector<int> area_, inside_; // all pixels, and those with no other area beside them
    std::vector<cv::Vec3f> colour_;  // the sum of its pixels' colours
    std::vector<std::unordered_map<int, Border>> borders_;
    std::vector<int> parent_, version_;
    int live_ = 0;
};

} // namespace

Regions colourRegions(const cv::Mat& bgr, const cv::Mat& lab, const cv::Mat& gradient, const cv::Mat& softGradient,
                      const RegionSettings& settings)
{
    int count = 0;
    cv::Mat labels = seeds(gradient, settings.flat, settings.smallest, count);
    count = splitPlateaus(labels, count, lab, softGradient, settings);
    if (count <= 1 || bgr.rows < 3 || bgr.cols < 3) // the watershed takes a picture's outermost pixels for borders
        return {cv::Mat(bgr.size(), CV_32S, cv::Scalar(0)), 1};
    cv::watershed(bgr, labels);
    resolveBorders(labels, lab);
    AreaGraph graph(labels, count, lab, settings.reach);
    graph.join(settings);
    const int areas = graph.relabel(labels);
    dropCrumbs(labels);
    return {labels, areas};
}

} // namespace colourart
