#pragma once

#include "raster/byte_source.h"

#include <QImage>

#include <cstdint>
#include <span>

namespace pages {

// Decodes a JPEG file for display with libjpeg, row by row into the final image.
// A header libjpeg rejects raises "JPEG error #N" with libjpeg's own code; damage in
// the data after the header only warns, and what could be decoded is shown.
// Pixels beyond a page's memory budget are refused before anything is allocated.
QImage decodeJpeg(std::span<const std::uint8_t> bytes);
// The same read from the source as libjpeg asks for it, a buffer at a time.
QImage decodeJpeg(const raster::ByteSource& source);

} // namespace pages
