// The BMP reader, and pixel reads over whatever it accepts.
#include "raster/bmp_codec.h"
#include "raster/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Error is the normal answer to bad input; any other exception escapes and counts as a
    // finding.
    try {
        const raster::Bitmap page = raster::readBmp(raster::MemorySource({data, size}));
        raster::TColor sum = 0;
        for (int y = 0; y < page.height(); y += 7)
            for (int x = 0; x < page.width(); x += 7)
                sum += page.pixel(x, y);
        // The volatile store keeps the compiler from removing the pixel reads.
        volatile raster::TColor keep = sum;
        (void)keep;
    } catch (const raster::Error&) {
    }
    return 0;
}
