// The EMF reader and renderer.
#include "fuzz_support.h"
#include "pages/metafile/metafile_io.h"
#include "raster/error.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A raster::Error is the reader's or renderer's way to refuse an input and ends the run
    // normally; other exceptions escape to the fuzzer.
    try {
        metafile::render(metafile::readEmf({data, size}));
    } catch (const raster::Error&) {
    }
    return 0;
}
