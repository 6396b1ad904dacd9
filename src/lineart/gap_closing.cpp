#include "gap_closing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace lineart {

namespace {

// The eight neighbours clockwise from the one above: P2 … P9 in the usual naming.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

struct Around {
    int count = 0;       // ink neighbours
    int transitions = 0; // paper-to-ink steps going round once
    bool n[8] = {};
};

Around around(const Plane& m, int x, int y)
{
    Around a;
    for (int i = 0; i < 8; ++i) {
        const int nx = x + kDx[i], ny = y + kDy[i];
        a.n[i] = m.contains(nx, ny) && m.at(nx, ny);
        a.count += a.n[i];
    }
    for (int i = 0; i < 8; ++i)
        a.transitions += !a.n[i] && a.n[(i + 1) % 8];
    return a;
}

// The eight neighbours as the bits of a byte, bit i for kDx[i], kDy[i].
std::uint8_t neighbours(const Plane& m, int x, int y)
{
    unsigned bits = 0;
    if (x > 0 && y > 0 && x + 1 < m.width && y + 1 < m.height) {
        const std::uint8_t *above = m.row(y - 1) + x, *here = m.row(y) + x, *below = m.row(y + 1) + x;
        bits = unsigned(above[0]) | unsigned(above[1]) << 1 | unsigned(here[1]) << 2 | unsigned(below[1]) << 3 |
               unsigned(below[0]) << 4 | unsigned(below[-1]) << 5 | unsigned(here[-1]) << 6 | unsigned(above[-1]) << 7;
    } else {
        for (int i = 0; i < 8; ++i)
            bits |= unsigned(m.contains(x + kDx[i], y + kDy[i]) && m.at(x + kDx[i], y + kDy[i])) << i;
    }
    return std::uint8_t(bits);
}

// Guo and Hall's thinning, pass by pass: whether a pixel with these neighbours goes.
// It goes when its neighbours form one run of ink (diagonal touches join, so that
// lines two pixels thick on the diagonal thin rather than wear away from their ends),
// when two or three of its sides have ink, and when it lies on the side the pass
// takes from.
constexpr std::array<std::array<bool, 256>, 2> kThinned = [] {
    std::array<std::array<bool, 256>, 2> table{};
    for (int pass = 0; pass < 2; ++pass)
        for (unsigned bits = 0; bits < 256; ++bits) {
            bool n[8]; // n[0] above, then clockwise: n[2] right, n[4] below, n[6] left
            for (int i = 0; i < 8; ++i)
                n[i] = bits >> i & 1;
            const int runs = (!n[0] && (n[1] || n[2])) + (!n[2] && (n[3] || n[4])) + (!n[4] && (n[5] || n[6])) +
                             (!n[6] && (n[7] || n[0]));
            const int sides1 = (n[7] || n[0]) + (n[1] || n[2]) + (n[3] || n[4]) + (n[5] || n[6]);
            const int sides2 = (n[0] || n[1]) + (n[2] || n[3]) + (n[4] || n[5]) + (n[6] || n[7]);
            const int sides = sides1 < sides2 ? sides1 : sides2;
            const bool keep = pass == 0 ? (n[4] || n[5] || !n[7]) && n[6] : (n[0] || n[1] || !n[3]) && n[2];
            table[std::size_t(pass)][bits] = runs == 1 && sides >= 2 && sides <= 3 && !keep;
        }
    return table;
}();

// Distance to the nearest paper pixel, in pixels (3-4 chamfer, divided by three).
std::vector<int> inkDepth(const Plane& m)
{
    const int w = m.width, h = m.height;
    constexpr int far = std::numeric_limits<int>::max() / 4;
    std::vector<int> d(std::size_t(w) * std::size_t(h));
    auto at = [&](int x, int y) -> int { return x < 0 || y < 0 || x >= w || y >= h ? 0 : d[std::size_t(y * w + x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = m.at(x, y) ? far : 0;
            if (v)
                v = std::min({v, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
            d[std::size_t(y * w + x)] = v;
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = d[std::size_t(y * w + x)];
            if (v)
                v = std::min({v, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
        }
    for (int& v : d)
        v = (v + 2) / 3;
    return d;
}

struct Bridge {
    int x0, y0, x1, y1, radius;
};

void stamp(Plane& m, int cx, int cy, int r)
{
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r + r && m.contains(cx + dx, cy + dy))
                m.at(cx + dx, cy + dy) = 1;
}

// An 8-connected line, which is all a 4-connected fill needs to stop.
void drawBridge(Plane& m, const Bridge& b)
{
    int x = b.x0, y = b.y0;
    const int dx = std::abs(b.x1 - b.x0), dy = -std::abs(b.y1 - b.y0);
    const int sx = b.x0 < b.x1 ? 1 : -1, sy = b.y0 < b.y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        stamp(m, x, y, b.radius);
        if (x == b.x1 && y == b.y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// A gap may be this many times as wide as the drawing's lines are: a pen lifted for
// a moment leaves a gap that grows with the pen.
constexpr double kGapPerWidth = 3;

// Two ends are the strokes of a corner that missed each other only when each one
// points at the other within this angle; ends side by side (hatching, parallel lines)
// point across the line between them, or away.
const double kCornerCos = std::cos(70 * M_PI / 180);

// The width most of the drawing's lines have: at each skeleton pixel, twice its depth
// less one, plus one where a pixel beside it is as deep (an even width has no single
// middle). The median, so solid areas and noise hardly count.
double typicalWidth(const Plane& skeleton, const std::vector<int>& depth)
{
    const int w = skeleton.width;
    std::vector<std::size_t> counts(64);
    std::size_t total = 0;
    for (int y = 0; y < skeleton.height; ++y)
        for (int x = 0; x < w; ++x) {
            if (!skeleton.at(x, y))
                continue;
            const int d = depth[std::size_t(y * w + x)];
            int width = 2 * d - 1;
            for (int i : {0, 2, 4, 6}) {
                const int nx = x + kDx[i], ny = y + kDy[i];
                if (skeleton.contains(nx, ny) && !skeleton.at(nx, ny) && depth[std::size_t(ny * w + nx)] >= d) {
                    ++width;
                    break;
                }
            }
            ++counts[std::size_t(std::min(width, 63))];
            ++total;
        }
    std::size_t seen = 0;
    for (std::size_t width = 0; width < counts.size(); ++width)
        if ((seen += counts[width]) * 2 > total)
            return double(width);
    return 0;
}

// The loose end of a line, where its skeleton stops, and the way it points.
struct LooseEnd {
    int x, y;
    double dx, dy; // unit vector out of the line
    int half;      // the line's half width there
};

std::vector<LooseEnd> looseEnds(const Plane& skeleton, const std::vector<int>& depth)
{
    const int w = skeleton.width;
    std::vector<LooseEnd> ends;
    std::vector<int> path;
    for (int y = 0; y < skeleton.height; ++y)
        for (int x = 0; x < w; ++x) {
            if (!skeleton.at(x, y))
                continue;
            const Around here = around(skeleton, x, y);
            if (here.transitions != 1 || here.count > 2)
                continue; // not a loose end
            const int half = std::max(1, depth[std::size_t(y * w + x)]);

            // Walk back along the line to learn its direction; a junction close by
            // means a spur of the thinning, not a line's end.
            const int walk = std::max(6, 3 * half + 4);
            path.assign(1, y * w + x);
            bool spur = false;
            for (int step = 0; step < walk; ++step) {
                const int p = path.back(), px = p % w, py = p / w;
                int next = -1;
                for (int i : {0, 2, 4, 6, 1, 3, 5, 7}) { // straight steps first
                    const int nx = px + kDx[i], ny = py + kDy[i];
                    if (!skeleton.contains(nx, ny) || !skeleton.at(nx, ny))
                        continue;
                    const int q = ny * w + nx;
                    if (std::find(path.end() - std::min<std::ptrdiff_t>(3, std::ssize(path)), path.end(), q) == path.end()) {
                        next = q;
                        break;
                    }
                }
                if (next < 0)
                    break;
                path.push_back(next);
                if (around(skeleton, next % w, next / w).transitions >= 3) {
                    spur = step < 2 * half + 2;
                    break;
                }
            }
            if (spur || path.size() < 3)
                continue;
            const double dx = x - path.back() % w, dy = y - path.back() / w;
            const double len = std::hypot(dx, dy);
            if (len >= 2)
                ends.push_back({x, y, dx / len, dy / len, half});
        }
    return ends;
}

// What a loose end can be joined to, and across how much paper.
struct Reach {
    double gap = std::numeric_limits<double>::infinity();
    int x = -1, y = -1; // the ink (or border pixel) reached
    int end = -1;       // or the other loose end
    bool found() const { return x >= 0 || end >= 0; }
};

// Looks ahead of an end, along the line's own direction fanned out a little: through
// the rest of the line's own ink, then across at most `limit` pixels of paper to the
// nearest ink. The page's border counts as ink, so that paint cannot run along the
// edge past a line that stops just short of it.
Reach lookAhead(const Plane& mask, const LooseEnd& e, int limit)
{
    const double ownLimit = 2.0 * e.half + 3;
    Reach best;
    best.gap = limit + 0.5;
    for (double degrees : {0.0, -12.0, 12.0, -24.0, 24.0}) {
        const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
        const double rx = e.dx * c - e.dy * s, ry = e.dx * s + e.dy * c;
        bool inOwn = true;
        double paperFrom = 0;
        int lastX = e.x, lastY = e.y;
        for (double t = 0.25; t <= ownLimit + limit + 1; t += 0.25) {
            const int sx = int(std::lround(e.x + rx * t)), sy = int(std::lround(e.y + ry * t));
            const bool inside = mask.contains(sx, sy);
            if (inOwn) {
                if (!inside) {
                    if (degrees == 0)
                        return Reach{}; // the line runs into the border: nothing to close
                    break;
                }
                if (!mask.at(sx, sy)) {
                    inOwn = false;
                    paperFrom = t;
                } else if (t > ownLimit) {
                    break;
                }
            } else {
                const double gap = t - paperFrom;
                if (gap >= best.gap)
                    break;
                if (!inside || mask.at(sx, sy)) {
                    best.gap = gap;
                    best.x = inside ? sx : lastX;
                    best.y = inside ? sy : lastY;
                    break;
                }
            }
            lastX = sx;
            lastY = sy;
        }
    }
    return best.found() ? best : Reach{};
}

// The paper crossed on the straight way from one end to another: one stretch of it
// between their own ink, or nothing when there is no paper or other ink between.
std::optional<double> paperBetween(const Plane& mask, const LooseEnd& a, const LooseEnd& b)
{
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    double paperFrom = -1;
    for (double t = 0.25; t < len; t += 0.25) {
        const bool ink = mask.at(int(std::lround(a.x + (b.x - a.x) * t / len)), int(std::lround(a.y + (b.y - a.y) * t / len)));
        if (!ink && paperFrom < 0)
            paperFrom = t;
        else if (ink && paperFrom >= 0) {
            for (double u = t; u < len; u += 0.25) // the rest must be the other end's own ink
                if (!mask.at(int(std::lround(a.x + (b.x - a.x) * u / len)), int(std::lround(a.y + (b.y - a.y) * u / len))))
                    return std::nullopt;
            return t - paperFrom;
        }
    }
    return std::nullopt;
}

// For every end, the nearest other end that it points towards and that points back
// at it, at most `limit` pixels of paper away: the two strokes of a corner where the
// pen lifted before they met.
void nearestPartners(const Plane& mask, const std::vector<LooseEnd>& ends, int limit, std::vector<Reach>& partner)
{
    std::vector<std::size_t> byRow(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i)
        byRow[i] = i;
    std::ranges::sort(byRow, {}, [&](std::size_t i) { return ends[i].y; });
    for (std::size_t k = 0; k < byRow.size(); ++k) {
        const LooseEnd& a = ends[byRow[k]];
        for (std::size_t l = k + 1; l < byRow.size(); ++l) {
            const LooseEnd& b = ends[byRow[l]];
            const int reach = limit + a.half + b.half + 2;
            if (b.y - a.y > reach)
                break;
            const double ux = b.x - a.x, uy = b.y - a.y, len = std::hypot(ux, uy);
            if (len > reach || len == 0)
                continue;
            if ((a.dx * ux + a.dy * uy) / len < kCornerCos || -(b.dx * ux + b.dy * uy) / len < kCornerCos)
                continue;
            const std::optional<double> gap = paperBetween(mask, a, b);
            if (!gap || *gap > limit + 0.5)
                continue;
            for (auto [from, to] : {std::pair{byRow[k], byRow[l]}, std::pair{byRow[l], byRow[k]}})
                if (*gap < partner[from].gap) {
                    partner[from].gap = *gap;
                    partner[from].end = int(to);
                }
        }
    }
}

} // namespace

Plane skeletonOf(const Plane& mask)
{
    Plane s = mask;
    const int w = s.width, h = s.height;
    // Only ink beside paper (or the border) on one of its four sides can go, so only that
    // is looked at: a solid black shape costs its outline a pass, not its whole area.
    std::vector<char> listed(s.pixels.size());
    std::vector<int> active, doomed;
    auto list = [&](int x, int y) {
        const int p = y * w + x;
        if (s.contains(x, y) && s.pixels[std::size_t(p)] && !listed[std::size_t(p)]) {
            listed[std::size_t(p)] = 1;
            active.push_back(p);
        }
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (s.at(x, y) && (x == 0 || y == 0 || x + 1 == w || y + 1 == h || !s.at(x - 1, y) || !s.at(x + 1, y) ||
                               !s.at(x, y - 1) || !s.at(x, y + 1)))
                list(x, y);
    for (bool changed = true; changed;) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            doomed.clear();
            for (int p : active)
                if (kThinned[std::size_t(pass)][neighbours(s, p % w, p / w)])
                    doomed.push_back(p);
            for (int p : doomed)
                s.pixels[std::size_t(p)] = 0;
            std::erase_if(active, [&](int p) { return !s.pixels[std::size_t(p)]; });
            for (int p : doomed) { // the ink they bared
                const int x = p % w, y = p / w;
                list(x - 1, y);
                list(x + 1, y);
                list(x, y - 1);
                list(x, y + 1);
            }
            changed |= !doomed.empty();
        }
    }
    return s;
}

void closeGaps(Plane& mask, int maxGap)
{
    if (maxGap <= 0 || mask.width < 3 || mask.height < 3)
        return;
    const Plane skeleton = skeletonOf(mask);
    const std::vector<int> depth = inkDepth(mask);
    const int limit = std::min(maxGap, std::max(2, int(std::lround(kGapPerWidth * typicalWidth(skeleton, depth)))));
    const std::vector<LooseEnd> ends = looseEnds(skeleton, depth);

    std::vector<Reach> ahead(ends.size()), partner(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i)
        ahead[i] = lookAhead(mask, ends[i], limit);
    nearestPartners(mask, ends, limit, partner);

    // Two ends are joined to each other when each is the other's nearest partner and
    // neither sees anything nearer ahead; every other end to what it sees ahead.
    auto pairedWith = [&](std::size_t i) {
        const int j = partner[i].end;
        const bool paired = j >= 0 && partner[std::size_t(j)].end == int(i) && partner[i].gap <= ahead[i].gap &&
                            partner[std::size_t(j)].gap <= ahead[std::size_t(j)].gap;
        return paired ? j : -1;
    };
    std::vector<Bridge> bridges;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const LooseEnd& e = ends[i];
        if (const int j = pairedWith(i); j >= 0) {
            const LooseEnd& other = ends[std::size_t(j)];
            if (j > int(i)) // each pair once
                bridges.push_back({e.x, e.y, other.x, other.y, std::clamp(std::min(e.half, other.half) - 1, 0, 2)});
        } else if (ahead[i].found()) {
            bridges.push_back({e.x, e.y, ahead[i].x, ahead[i].y, std::clamp(e.half - 1, 0, 2)});
        }
    }
    for (const Bridge& b : bridges)
        drawBridge(mask, b);
}

} // namespace lineart
