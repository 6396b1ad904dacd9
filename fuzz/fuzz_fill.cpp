// The surface fill on fuzzed bitmaps and seeds: the first nine bytes choose the seed
// point and the fill colour, the rest is a BMP file. The result must be exactly what a
// plain breadth-first fill of the same page gives, and the reported rectangle exactly
// the bounds of what changed.
#include "raster/bmp_codec.h"
#include "raster/endian.h"
#include "raster/error.h"
#include "raster/fill.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {

// Pixel by pixel, 4-connected, exact colour: slow and obviously right. Returns for each
// pixel whether it belongs to the seed's region.
std::vector<bool> referenceRegion(const raster::Bitmap& page, int seedX, int seedY)
{
    const int w = page.width(), h = page.height();
    const raster::TColor seed = page.pixel(seedX, seedY);
    std::vector<bool> inside(std::size_t(w) * std::size_t(h));
    std::deque<std::pair<int, int>> queue{{seedX, seedY}};
    inside[std::size_t(seedY) * std::size_t(w) + std::size_t(seedX)] = true;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
            const std::size_t at = std::size_t(ny) * std::size_t(w) + std::size_t(nx);
            if (page.contains(nx, ny) && !inside[at] && page.pixel(nx, ny) == seed) {
                inside[at] = true;
                queue.emplace_back(nx, ny);
            }
        }
    }
    return inside;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    const int x = raster::le16(data), y = raster::le16(data + 2);
    const raster::TColor colour = raster::rgb(data[4], data[5], data[6]);
    raster::Bitmap page;
    try {
        page = raster::readBmp(raster::MemorySource({data + 9, size - 9}));
    } catch (const raster::Error&) {
        return 0;
    }
    if (!page.contains(x, y) || std::uint64_t(page.width()) * std::uint64_t(page.height()) > (1u << 22))
        return 0;
    const raster::Bitmap before = page;
    const raster::TColor seed = page.pixel(x, y);
    const raster::Rect changed = raster::surfaceFill(page, x, y, seed, colour);
    if (seed == colour) {
        if (!changed.empty())
            std::abort(); // painting a colour over itself changes nothing
        return 0;
    }
    const std::vector<bool> inside = referenceRegion(before, x, y);
    raster::Rect bounds{page.width(), page.height(), 0, 0};
    for (int yy = 0; yy < page.height(); ++yy)
        for (int xx = 0; xx < page.width(); ++xx) {
            const bool in = inside[std::size_t(yy) * std::size_t(page.width()) + std::size_t(xx)];
            if (page.pixel(xx, yy) != (in ? colour : before.pixel(xx, yy)))
                std::abort(); // over- or under-filled
            if (in)
                bounds = {std::min(bounds.left, xx), std::min(bounds.top, yy),
                          std::max(bounds.right, xx + 1), std::max(bounds.bottom, yy + 1)};
        }
    if (changed != bounds)
        std::abort(); // the rectangle to repaint is the region's bounds
    return 0;
}
