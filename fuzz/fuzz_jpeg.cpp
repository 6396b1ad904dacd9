// The JPEG page decoder, from memory and through the source that reads page files a
// buffer at a time: both must decode alike.
#include "fuzz_support.h"
#include "pages/jpeg_decoder.h"
#include "raster/byte_source.h"
#include "raster/error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QImage fromMemory, fromSource;
    bool memoryFailed = false, sourceFailed = false;
    try {
        fromMemory = pages::decodeJpeg(std::span<const std::uint8_t>(data, size));
    } catch (const raster::Error&) {
        memoryFailed = true;
    }
    try {
        fromSource = pages::decodeJpeg(raster::MemorySource({data, size}));
    } catch (const raster::Error&) {
        sourceFailed = true;
    }
    if (memoryFailed != sourceFailed || fromMemory != fromSource)
        __builtin_trap();
    return 0;
}
