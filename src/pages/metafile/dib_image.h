#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace metafile {

// A device-independent bitmap inside a record: header at headerOffset, pixels at
// pixelOffset (0: right after the colour table). Decoded by our BMP code; a damaged
// one gives a null image.
QImage dibImage(std::span<const std::uint8_t> record, std::size_t headerOffset, std::size_t pixelOffset);

// A 24-bit bottom-up DIB of the image over white: information header, then pixels.
std::vector<std::uint8_t> dibBytes(const QImage& image);

// The part of an image a bitmap record copies: x, y from the DIB's top-left.
QImage sourceRect(const QImage& image, int x, int yFromBottom, int width, int height);

} // namespace metafile
