#pragma once

#include "bitmap.h"
#include "byte_source.h"

#include <cstdint>

namespace raster {

// A device-independent bitmap inside a larger file: a BMP file, an icon entry or a
// metafile record all carry one.
struct DibRead {
    Bitmap bitmap;
    std::uint64_t pixelEnd = 0; // first byte after the pixel block
    std::uint32_t compression = 0;
};

struct DibPlacement {
    std::uint64_t headerOffset = 0;
    std::uint64_t pixelOffset = 0;   // where the file says the pixels start; 0 = after the colour table
    bool iconImage = false;          // height counts the image and its mask; no RLE
};

DibRead readDib(const ByteSource& source, const DibPlacement& where);

} // namespace raster
