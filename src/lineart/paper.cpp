#include "paper.h"

#include "tuning.h"

#include <algorithm>
#include <vector>

namespace lineart {

namespace {

constexpr int kSoftEdgeSteps = 2;
// A fill's edge is a step: a block inside it is at most this share (percent) of the
// paper in the block beside it, which no shadow or fall-off of the light makes from one
// block to the next (a scan's edge, by a fifth at most); a grainy pencil fill covering
// most of a block is 70 % of its paper there.
constexpr int kFillStep = 75;
bool stepsDown(int dark, int light) { return light >= kDarkestPaper && dark * 100 <= kFillStep * light; }

// The maximum (or minimum) over a square window of radius r, by rows then columns.
template <bool kMax>
Plane spread(const Plane& in, int r)
{
    Plane rows(in.width, in.height), out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            std::uint8_t m = kMax ? 0 : 255;
            for (int k = std::max(0, x - r); k <= std::min(in.width - 1, x + r); ++k)
                m = kMax ? std::max(m, in.at(k, y)) : std::min(m, in.at(k, y));
            rows.at(x, y) = m;
        }
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            std::uint8_t m = kMax ? 0 : 255;
            for (int k = std::max(0, y - r); k <= std::min(in.height - 1, y + r); ++k)
                m = kMax ? std::max(m, rows.at(x, k)) : std::min(m, rows.at(x, k));
            out.at(x, y) = m;
        }
    return out;
}

Plane boxSmooth(const Plane& in)
{
    Plane out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            int sum = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (in.contains(x + dx, y + dy)) {
                        sum += in.at(x + dx, y + dy);
                        ++n;
                    }
            out.at(x, y) = std::uint8_t(sum / n);
        }
    return out;
}

// Where a stretch of paper's brightness lies, from the histogram of its `count` pixels:
// the value its brightest quarter begins at. A plain maximum would follow noise and
// light specks; lines rarely cover a quarter of a block.
std::uint8_t brightQuarter(const std::uint32_t* histogram, std::uint32_t count)
{
    std::uint32_t seen = 0;
    int v = 255;
    while (v > 0 && (seen += histogram[v]) * 4 < count)
        --v;
    return std::uint8_t(v);
}

// A fill wider than the closing reaches (a pencil-shaded whale, a grey coat) would be
// taken for paper in shadow. But a fill's edge is a step (stepsDown) from the paper
// beside it: from such steps the fill is followed through every block as dark, and
// each of its blocks takes the paper beside the fill nearest to it (a search outwards
// from all its edges at once). Only whole blocks are judged: the last one of a row or a
// column, a sliver along the side, has the darkest of a scan's edge alone. Returns the
// fill's blocks, 1 each.
// Cost: a few looks at each block.
Plane paperUnderFills(Plane& grid, int wholeColumns, int wholeRows)
{
    const int w = grid.width, h = grid.height;
    auto judged = [&](int x, int y) { return x >= 0 && y >= 0 && x < wholeColumns && y < wholeRows; };
    Plane fill(w, h);
    std::vector<std::uint8_t> paper(grid.pixels.size());
    std::vector<int> queue;
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int y = 0; y < wholeRows; ++y)
        for (int x = 0; x < wholeColumns; ++x) {
            int beside = 0;
            for (int i = 0; i < 4; ++i)
                if (judged(x + dx[i], y + dy[i]) && stepsDown(grid.at(x, y), grid.at(x + dx[i], y + dy[i])))
                    beside = std::max<int>(beside, grid.at(x + dx[i], y + dy[i]));
            if (beside) {
                fill.at(x, y) = 1;
                paper[std::size_t(y * w + x)] = std::uint8_t(beside);
                queue.push_back(y * w + x);
            }
        }
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int x = queue[next] % w, y = queue[next] / w;
        const std::uint8_t beside = paper[std::size_t(queue[next])];
        for (int i = 0; i < 4; ++i) {
            const int nx = x + dx[i], ny = y + dy[i];
            if (judged(nx, ny) && !fill.at(nx, ny) && grid.at(nx, ny) * 100 <= kFillStep * beside) {
                fill.at(nx, ny) = 1;
                paper[std::size_t(ny * w + nx)] = beside;
                queue.push_back(ny * w + nx);
            }
        }
    }
    for (int p : queue)
        grid.pixels[std::size_t(p)] = paper[std::size_t(p)];
    return fill;
}

// A scan's edges are often darker than the blocks show: the shadow of the lid or of a
// book's spine falls off within a few blocks, where the closing flattens it. So each
// line of pixels along a side, up to three blocks in, is divided by its own paper, a
// block at a time; where the lines up to a line's reach away on both sides are
// brighter, a line is drawn along the side there, and it is measured against their
// paper (a line on white paper stays as it is). What is darker than any paper (a black
// area reaching the side) stays, and so does a fill (`fills`, a mask of the blocks) and
// the blocks round it, measured already against the paper beside it.
void evenEdges(Plane& grey, int block, const Plane& fills)
{
    // The widest line drawn along a side, from each of its pixels across it to the paper
    // beyond (pixels): a pencil line 14 pixels wide on the page is a block and a bit.
    const int lineReach = std::max(16, block + block / 4);
    const Plane nearFill = spread<true>(fills, 1);
    const int w = grey.width, h = grey.height;
    const struct {
        int x, y;            // the first pixel of the outermost line
        int alongX, alongY;  // the step along the side
        int inX, inY;        // the step inwards
        int length, breadth; // pixels along the side and across the picture
    } sides[] = {{0, 0, 1, 0, 0, 1, w, h}, {0, h - 1, 1, 0, 0, -1, w, h}, {0, 0, 0, 1, 1, 0, h, w}, {w - 1, 0, 0, 1, -1, 0, h, w}};
    std::uint32_t histogram[256];
    std::vector<std::uint8_t> levels;
    for (const auto& side : sides) {
        const int depth = std::min(3 * block, side.breadth / 2);
        const int measured = std::min(depth + lineReach, side.breadth); // a line at the band's inner end has paper beyond
        const int stretches = std::max(1, side.length / block); // the last one takes the rest
        auto at = [&](int d, int i) -> std::uint8_t& {
            return grey.at(side.x + side.alongX * i + side.inX * d, side.y + side.alongY * i + side.inY * d);
        };
        auto from = [&](int k) { return k * block; };
        auto to = [&](int k) { return k + 1 == stretches ? side.length : (k + 1) * block; };
        auto inFill = [&](int d, int i) {
            const int x = side.x + side.alongX * i + side.inX * d, y = side.y + side.alongY * i + side.inY * d;
            return nearFill.at(x / block, y / block) != 0;
        };
        levels.assign(std::size_t(measured) * std::size_t(stretches), 0);
        for (int d = 0; d < measured; ++d)
            for (int k = 0; k < stretches; ++k) {
                std::fill(std::begin(histogram), std::end(histogram), 0);
                for (int i = from(k); i < to(k); ++i)
                    ++histogram[at(d, i)];
                levels[std::size_t(d * stretches + k)] = brightQuarter(histogram, std::uint32_t(to(k) - from(k)));
            }
        for (int d = 0; d < depth; ++d)
            for (int k = 0; k < stretches; ++k) {
                auto brightest = [&](int first, int last) {
                    int v = 0;
                    for (int e = std::max(0, first); e <= std::min(measured - 1, last); ++e)
                        v = std::max<int>(v, levels[std::size_t(e * stretches + k)]);
                    return v;
                };
                // A line is darker than the paper on both sides of it; a shadow only
                // outwards, where the paper is darker still.
                const int level = levels[std::size_t(d * stretches + k)];
                const int paper = std::max(level, std::min(brightest(d - lineReach, d - 1), brightest(d + 1, d + lineReach)));
                if (paper < 255 && paper >= kDarkestPaper && !inFill(d, from(k)) && !inFill(d, to(k) - 1))
                    for (int i = from(k); i < to(k); ++i)
                        at(d, i) = std::uint8_t(std::min(255, at(d, i) * 255 / paper));
            }
    }
}

} // namespace

void flattenPaper(Plane& grey)
{
    if (grey.width == 0 || grey.height == 0)
        return;
    const int block = std::max(8, std::max(grey.width, grey.height) / 48);
    const int gw = (grey.width + block - 1) / block, gh = (grey.height + block - 1) / block;
    // Each block's paper: where its brightest quarter begins.
    Plane grid(gw, gh);
    std::vector<std::uint32_t> histograms(static_cast<std::size_t>(gw) * 256);
    for (int gy = 0; gy < gh; ++gy) {
        std::fill(histograms.begin(), histograms.end(), 0);
        const int top = gy * block, bottom = std::min(grey.height, top + block);
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* row = grey.row(y);
            for (int x = 0; x < grey.width; ++x)
                ++histograms[std::size_t(x / block) * 256 + row[x]];
        }
        for (int gx = 0; gx < gw; ++gx) {
            const std::uint32_t count = std::uint32_t((bottom - top) * (std::min(grey.width, (gx + 1) * block) - gx * block));
            grid.at(gx, gy) = brightQuarter(histograms.data() + std::size_t(gx) * 256, count);
        }
    }
    const Plane fills = paperUnderFills(grid, grey.width / block, grey.height / block);
    // A closing: ink areas up to about five blocks across vanish, while the slope of
    // a shadow, raised by the maximum, is lowered back by the minimum.
    grid = boxSmooth(boxSmooth(spread<false>(spread<true>(grid, 2), 2)));

    // Bilinear between block centres; per column the two blocks and the weight, once.
    std::vector<int> gx0(static_cast<std::size_t>(grey.width)), fx(static_cast<std::size_t>(grey.width));
    for (int x = 0; x < grey.width; ++x) {
        const int pos = std::clamp((2 * x + 1 - block) * 128 / block, 0, (gw - 1) * 256); // 8-bit fraction
        gx0[std::size_t(x)] = std::min(pos >> 8, gw - 1);
        fx[std::size_t(x)] = gx0[std::size_t(x)] == gw - 1 ? 0 : pos & 255;
    }
    std::vector<int> paperRow(static_cast<std::size_t>(gw));
    for (int y = 0; y < grey.height; ++y) {
        const int pos = std::clamp((2 * y + 1 - block) * 128 / block, 0, (gh - 1) * 256);
        const int gy0 = std::min(pos >> 8, gh - 1), gy1 = std::min(gy0 + 1, gh - 1), fy = pos & 255;
        for (int i = 0; i < gw; ++i)
            paperRow[std::size_t(i)] = grid.at(i, gy0) * (256 - fy) + grid.at(i, gy1) * fy;
        std::uint8_t* row = grey.row(y);
        for (int x = 0; x < grey.width; ++x) {
            const int i = gx0[std::size_t(x)], f = fx[std::size_t(x)];
            const int right = f ? paperRow[std::size_t(i + 1)] : 0;
            const int paper = std::max(kDarkestPaper, (paperRow[std::size_t(i)] * (256 - f) + right * f) >> 16);
            row[x] = std::uint8_t(std::min(255, row[x] * 255 / paper));
        }
    }
    evenEdges(grey, block, fills);
}

Plane inkMask(const Plane& grey, std::uint8_t strong, std::uint8_t weak)
{
    Plane mask(grey.width, grey.height);
    std::vector<int> front, next;
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x)
            if (grey.at(x, y) < strong) {
                mask.at(x, y) = 1;
                front.push_back(y * grey.width + x);
            }
    // The soft edge is only a line's width away from its core: growing further would
    // creep through pale colours and noise that merely touch a line.
    for (int step = 0; step < kSoftEdgeSteps && !front.empty(); ++step) {
        next.clear();
        for (int p : front) {
            const int px = p % grey.width, py = p / grey.width;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = px + dx, ny = py + dy;
                    if (grey.contains(nx, ny) && !mask.at(nx, ny) && grey.at(nx, ny) < weak) {
                        mask.at(nx, ny) = 1;
                        next.push_back(ny * grey.width + nx);
                    }
                }
        }
        front.swap(next);
    }
    return mask;
}

Plane halveKeepingInk(const Plane& mask)
{
    Plane out(mask.width / 2, mask.height / 2);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* a = mask.row(2 * y);
        const std::uint8_t* b = mask.row(2 * y + 1);
        std::uint8_t* o = out.row(y);
        for (int x = 0; x < out.width; ++x)
            o[x] = a[2 * x] | a[2 * x + 1] | b[2 * x] | b[2 * x + 1];
    }
    return out;
}

} // namespace lineart
