#pragma once

#include "bitmap.h"
#include "byte_source.h"

#include <cstdint>
#include <string>
#include <vector>

namespace raster {

// Reads a BMP file into its held format. A zero-byte file gives the empty picture.
// Every size in the headers is checked against the file before anything is allocated.
Bitmap readBmp(const ByteSource& source);
Bitmap readBmpFile(const std::string& path);

// The file a bitmap page saves to: its own bytes while an RLE page is uncoloured,
// otherwise the held format with the header variant it came with.
std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap);
void writeBmpFile(const Bitmap& bitmap, const std::string& path);

} // namespace raster
