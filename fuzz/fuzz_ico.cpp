// The icon reader, BMP-style and PNG entries.
#include "fuzz_support.h"
#include "pages/icon_decoder.h"
#include "raster/error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Runs once, ahead of the inputs, so Qt's application object already exists when an entry
    // needs its PNG decoder.
    startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        pages::decodeIcon({data, size});
    } catch (const raster::Error&) {
    }
    return 0;
}
