// Read, write, read again: the pixels must survive the round trip unchanged.
#include "raster/bmp_codec.h"
#include "raster/error.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    raster::Bitmap first;
    try {
        first = raster::readBmp(raster::MemorySource({data, size}));
    } catch (const raster::Error&) {
        // Rejected input has nothing to compare.
        return 0;
    }
    // Outside the try block, so an Error from encoding or rereading ends the process and is
    // reported.
    const std::vector<std::uint8_t> written = raster::encodeBmp(first);
    const raster::Bitmap second = raster::readBmp(raster::MemorySource(written)); // must not throw
    // Compared first, because the loops below use the first page's bounds to read both.
    if (second.width() != first.width() || second.height() != first.height())
        std::abort();
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y))
                std::abort();
    return 0;
}
