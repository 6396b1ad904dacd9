#pragma once

#include "raster/bitmap.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace testing_support {

// A 24-bit page, black, with one white corridor one pixel wide winding inward as a
// square spiral between walls one pixel thick: every corridor turns, so a fill that
// recurses or stacks per pixel shows it here first.
inline raster::Bitmap spiralPage(int n)
{
    raster::Bitmap page(n, n, raster::HeldFormat{});
    auto carve = [&](int x, int y) { std::fill_n(page.row(y) + 3 * x, 3, std::uint8_t(0xFF)); };
    int x = 1, y = 1;
    carve(x, y);
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    int length = n - 3;
    for (int leg = 0; length > 0; ++leg) {
        for (int i = 0; i < length; ++i) {
            x += dx[leg % 4];
            y += dy[leg % 4];
            carve(x, y);
        }
        if (leg >= 2 && leg % 2 == 0)
            length -= 2;
    }
    return page;
}

// A 24-bit page, black, with a random maze carved into it: corridors and walls one
// pixel wide, every corridor reachable from (1, 1) by exactly one way. Cells sit at
// odd coordinates; n should be odd. The same seed gives the same maze.
inline raster::Bitmap randomMazePage(int n, unsigned seed)
{
    raster::Bitmap page(n, n, raster::HeldFormat{});
    auto carve = [&](int x, int y) { std::fill_n(page.row(y) + 3 * x, 3, std::uint8_t(0xFF)); };
    auto open = [&](int x, int y) { return page.row(y)[3 * x] != 0; };
    std::mt19937 random(seed);
    std::vector<std::pair<int, int>> path{{1, 1}};
    carve(1, 1);
    const int dx[4] = {2, 0, -2, 0}, dy[4] = {0, 2, 0, -2};
    while (!path.empty()) {
        const auto [x, y] = path.back();
        int choices[4], count = 0;
        for (int d = 0; d < 4; ++d) {
            const int nx = x + dx[d], ny = y + dy[d];
            if (nx > 0 && ny > 0 && nx < n - 1 && ny < n - 1 && !open(nx, ny))
                choices[count++] = d;
        }
        if (count == 0) {
            path.pop_back();
            continue;
        }
        const int d = choices[std::uniform_int_distribution<int>(0, count - 1)(random)];
        carve(x + dx[d] / 2, y + dy[d] / 2);
        carve(x + dx[d], y + dy[d]);
        path.push_back({x + dx[d], y + dy[d]});
    }
    return page;
}

// A white 24-bit page.
inline raster::Bitmap whitePage(int w, int h)
{
    raster::Bitmap page(w, h, raster::HeldFormat{});
    std::fill(page.data().begin(), page.data().end(), std::uint8_t(0xFF));
    return page;
}

} // namespace testing_support
