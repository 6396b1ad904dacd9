#include "paper.h"

#include "tuning.h"

#include <algorithm>
#include <vector>

namespace lineart {

namespace {

constexpr int kSoftEdgeSteps = 2;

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

} // namespace

void flattenPaper(Plane& grey)
{
    if (grey.width == 0 || grey.height == 0)
        return;
    const int block = std::max(8, std::max(grey.width, grey.height) / 48);
    const int gw = (grey.width + block - 1) / block, gh = (grey.height + block - 1) / block;
    // Each block's paper: its brightest quarter begins there. A plain maximum would
    // follow noise and light specks; lines rarely cover a quarter of a block.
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
            const std::uint32_t* h = histograms.data() + std::size_t(gx) * 256;
            const std::uint32_t count = std::uint32_t((bottom - top) * (std::min(grey.width, (gx + 1) * block) - gx * block));
            std::uint32_t seen = 0;
            int v = 255;
            while (v > 0 && (seen += h[v]) * 4 < count)
                --v;
            grid.at(gx, gy) = std::uint8_t(v);
        }
    }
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
