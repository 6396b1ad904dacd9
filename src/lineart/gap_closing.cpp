#include "gap_closing.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

} // namespace

Plane skeletonOf(const Plane& mask)
{
    Plane s = mask;
    std::vector<int> active, doomed;
    for (int i = 0; i < int(s.pixels.size()); ++i)
        if (s.pixels[std::size_t(i)])
            active.push_back(i);
    for (bool changed = true; changed;) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            doomed.clear();
            for (int p : active) {
                const int x = p % s.width, y = p / s.width;
                const Around a = around(s, x, y);
                if (a.count < 2 || a.count > 6 || a.transitions != 1)
                    continue;
                const bool* n = a.n; // n[0] above, n[2] right, n[4] below, n[6] left
                if (pass == 0 ? (n[0] && n[2] && n[4]) || (n[2] && n[4] && n[6])
                              : (n[0] && n[2] && n[6]) || (n[0] && n[4] && n[6]))
                    continue;
                doomed.push_back(p);
            }
            for (int p : doomed)
                s.pixels[std::size_t(p)] = 0;
            changed |= !doomed.empty();
        }
        std::erase_if(active, [&](int p) { return !s.pixels[std::size_t(p)]; });
    }
    return s;
}

void closeGaps(Plane& mask, int maxGap)
{
    if (maxGap <= 0 || mask.width < 3 || mask.height < 3)
        return;
    const Plane skeleton = skeletonOf(mask);
    const std::vector<int> depth = inkDepth(mask);
    const int w = mask.width;
    std::vector<Bridge> bridges;
    std::vector<int> path;

    for (int y = 0; y < mask.height; ++y)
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
            double dx = x - path.back() % w, dy = y - path.back() / w;
            const double len = std::hypot(dx, dy);
            if (len < 2)
                continue;
            dx /= len;
            dy /= len;

            // Look ahead: through the rest of the line's own ink, then across paper.
            const double ownLimit = 2.0 * half + 3;
            double bestGap = maxGap + 0.5;
            int hitX = -1, hitY = -1;
            for (double degrees : {0.0, -12.0, 12.0, -24.0, 24.0}) {
                const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
                const double rx = dx * c - dy * s, ry = dx * s + dy * c;
                bool inOwn = true;
                double paperFrom = 0;
                for (double t = 0.25; t <= ownLimit + maxGap + 1; t += 0.25) {
                    const int sx = int(std::lround(x + rx * t)), sy = int(std::lround(y + ry * t));
                    if (!mask.contains(sx, sy))
                        break;
                    const bool ink = mask.at(sx, sy);
                    if (inOwn) {
                        if (!ink) {
                            inOwn = false;
                            paperFrom = t;
                        } else if (t > ownLimit) {
                            break;
                        }
                        continue;
                    }
                    const double gap = t - paperFrom;
                    if (gap >= bestGap)
                        break;
                    if (ink) {
                        bestGap = gap;
                        hitX = sx;
                        hitY = sy;
                        break;
                    }
                }
            }
            if (hitX >= 0)
                bridges.push_back({x, y, hitX, hitY, std::clamp(half - 1, 0, 2)});
        }
    for (const Bridge& b : bridges)
        drawBridge(mask, b);
}

} // namespace lineart
