// The surface fill on fuzzed bitmaps and seeds: the first nine bytes choose the seed
// point and the fill colour, the rest is a BMP file. Checks what the fill promises.
#include "raster/bmp_codec.h"
#include "raster/error.h"
#include "raster/fill.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    const int x = data[0] | (data[1] << 8), y = data[2] | (data[3] << 8);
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
    if (seed != colour && page.pixel(x, y) != colour)
        std::abort(); // the seed itself always takes the colour
    for (int yy = 0; yy < page.height(); ++yy)
        for (int xx = 0; xx < page.width(); ++xx) {
            const bool inside = xx >= changed.left && xx < changed.right && yy >= changed.top && yy < changed.bottom;
            const raster::TColor was = before.pixel(xx, yy), now = page.pixel(xx, yy);
            if (was != now && (!inside || was != seed || now != colour))
                std::abort(); // only seed-coloured pixels inside the reported rectangle change
        }
    return 0;
}
