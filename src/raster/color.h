#pragma once

#include <cstdint>

namespace raster {

// A colour as 0x00BBGGRR: red in the low byte. 0 is pure black, the outline colour.
using TColor = std::uint32_t;

constexpr TColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr std::uint8_t redOf(TColor c) { return std::uint8_t(c); }
constexpr std::uint8_t greenOf(TColor c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t blueOf(TColor c) { return std::uint8_t(c >> 16); }

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

// Only the 24 colour bits take part in comparisons.
constexpr TColor colorBits(TColor c) { return c & 0xFFFFFF; }

} // namespace raster
