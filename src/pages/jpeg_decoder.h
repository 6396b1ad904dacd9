#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace pages {

// Decodes a JPEG file for display with libjpeg, row by row into the final image.
// A header libjpeg rejects raises "JPEG error #N" with libjpeg's own code; damage in
// the data after the header only warns, and what could be decoded is shown.
QImage decodeJpeg(std::span<const std::uint8_t> bytes);

} // namespace pages
