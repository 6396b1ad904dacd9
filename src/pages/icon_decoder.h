#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace pages {

// Decodes the entry of an icon file that a page shows: the largest, then the deepest.
// BMP-style entries (1 to 32 bits with their AND mask) go through our DIB reader, PNG
// entries through Qt. Transparent pixels stay transparent. Any fault raises
// "Icon image is not valid".
QImage decodeIcon(std::span<const std::uint8_t> bytes);

} // namespace pages
