#pragma once

#include "color.h"
#include "pixel_store.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace raster {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// Which BMP header a page came with; it decides the header it is written with.
enum class HeaderVariant { Core, Info };

// Everything about how a page's pixels are stored, kept as its file had it so that
// saving writes the page back in the same format.
struct HeldFormat {
    int bitsPerPixel = 24; // 1, 2, 4, 8, 16, 24 or 32
    HeaderVariant header = HeaderVariant::Info;
    bool topDown = false;
    bool bitFields = false;                       // 16/32 bits with explicit masks
    std::array<std::uint32_t, 3> masks{};          // red, green, blue
    std::vector<TColor> colorTable;                // as many entries as declared
    std::int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    std::uint32_t colorsImportant = 0;
};

// A bitmap page in memory: its pixels in the held format, rows in file order, each
// row padded to 32 bits exactly as in a BMP file.
class Bitmap {
public:
    Bitmap() = default; // the empty picture of a zero-byte file
    Bitmap(int width, int height, HeldFormat format, PixelStore::Init init = PixelStore::Init::Zeroed);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    const HeldFormat& format() const { return format_; }
    std::size_t stride() const { return stride_; }

    // Rows as stored: row 0 of the data is the bottom row unless the page is top-down.
    const PixelStore& data() const { return data_; }
    PixelStore& data() { return data_; }

    std::uint8_t* row(int y) { return data_.data() + rowOffset(y); }
    const std::uint8_t* row(int y) const { return data_.data() + rowOffset(y); }

    TColor pixel(int x, int y) const;
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Whether a colour can be stored exactly in the held format, and the raw value
    // (palette index or packed bits) that stores it.
    bool canHold(TColor c) const;
    // The colour a raw stored value shows (palette index or packed bits).
    TColor colorOf(std::uint32_t raw) const;
    std::uint32_t encode(TColor c) const;

    // Rewrites the page as 24 bits per pixel, same header variant and orientation.
    void convertTo24Bits();

    // Set by every change of the pixels; a modified page forgets its file's bytes
    // and important-colour count.
    bool modified() const { return modified_; }
    void markModified();

    // The file's own bytes, kept for run-length-encoded pages so that an uncoloured
    // page saves byte for byte.
    const std::vector<std::uint8_t>& sourceBytes() const { return sourceBytes_; }
    void keepSourceBytes(std::vector<std::uint8_t> bytes) { sourceBytes_ = std::move(bytes); }

    // Writes 0xAARRGGBB pixels (opaque) of the rectangle into dst, row by row.
    void toArgb32(const Rect& area, std::uint32_t* dst, std::size_t dstPixelsPerRow) const;

    static std::size_t strideFor(int width, int bitsPerPixel)
    {
        return ((std::size_t(width) * std::size_t(bitsPerPixel) + 31) / 32) * 4;
    }

private:
    std::size_t rowOffset(int y) const
    {
        return std::size_t(format_.topDown ? y : height_ - 1 - y) * stride_;
    }
    std::uint32_t rawValue(int x, int y) const;

    int width_ = 0, height_ = 0;
    HeldFormat format_;
    std::size_t stride_ = 0;
    PixelStore data_;
    std::vector<std::uint8_t> sourceBytes_;
    bool modified_ = false;
};

// The default masks of a bitmap without bit fields: 5-5-5 for 16 bits, 8-8-8 for 32.
std::array<std::uint32_t, 3> defaultMasks(int bitsPerPixel);

} // namespace raster
