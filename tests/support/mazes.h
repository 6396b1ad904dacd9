#pragma once

#include "raster/bitmap.h"

#include <algorithm>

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

// A white 24-bit page.
inline raster::Bitmap whitePage(int w, int h)
{
    raster::Bitmap page(w, h, raster::HeldFormat{});
    std::fill(page.data().begin(), page.data().end(), std::uint8_t(0xFF));
    return page;
}

} // namespace testing_support
