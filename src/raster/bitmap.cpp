/*
 * Translates between stored pixel values and colours for every depth a page can have. Reading goes
 * from rawValue(), which unpacks the bits, to colorOf(), which looks them up in the colour table
 * or scales the channels; encode() goes the other way. encode() does not report a colour it cannot
 * store, so canHold() has to be asked first. Rows are reached through row(), which hides whether
 * the page is stored bottom-up.
 */
#include "bitmap.h"

#include "endian.h"

#include <bit>

namespace raster {

namespace {

struct Channel {
    int shift = 0;
    std::uint32_t max = 0; // largest value of the channel after shifting
};

// Splits a mask into a shift and a largest value: 0x03E0 gives 5 and 31. An empty mask gives a
// largest value of 0, which scaleTo8() has to catch before dividing.
Channel channelOf(std::uint32_t mask)
{
    if (mask == 0)
        return {};
    int shift = std::countr_zero(mask);
    return {shift, mask >> shift};
}

std::uint8_t scaleTo8(std::uint32_t value, std::uint32_t max)
{
    if (max == 0)
        return 0;
    if (value > max)
        value = max; // only possible with scattered mask bits
    // Adding half the divisor rounds to the nearest: 16 of 31 becomes 132. The product needs 64
    // bits because a mask may be up to 32 bits wide.
    return std::uint8_t((std::uint64_t(value) * 255 + max / 2) / max);
}

// The inverse of scaleTo8(), also rounded: 132 with a largest value of 31 gives 16 again.
std::uint32_t scaleFrom8(std::uint8_t value, std::uint32_t max)
{
    return std::uint32_t((std::uint64_t(value) * max + 127) / 255);
}

} // namespace

std::array<std::uint32_t, 3> defaultMasks(int bitsPerPixel)
{
    if (bitsPerPixel == 16)
        return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

Bitmap::Bitmap(int width, int height, HeldFormat format, PixelStore::Init init)
    : width_(width), height_(height), format_(std::move(format)),
      stride_(strideFor(width, format_.bitsPerPixel)), data_(stride_ * std::size_t(height), init)
{
    // Fills in the masks colorOf() and encode() rely on. Masks that came with explicit bit fields
    // are left alone.
    if (!format_.bitFields && (format_.bitsPerPixel == 16 || format_.bitsPerPixel == 32))
        format_.masks = defaultMasks(format_.bitsPerPixel);
}

std::uint32_t Bitmap::rawValue(int x, int y) const
{
    const std::uint8_t* p = row(y);
    switch (format_.bitsPerPixel) {
    // Below 8 bits the leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 5 is
    // the low half of byte 2; at 2 bits it is byte 1 shifted down by 4.
    case 1: return (p[x >> 3] >> (7 - (x & 7))) & 1;
    case 2: return (p[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4: return (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    case 8: return p[x];
    case 16: return le16(p + 2 * x);
    case 24: return le24(p + 3 * x);
    default: return le32(p + 4 * x);
    }
}

TColor Bitmap::colorOf(std::uint32_t raw) const
{
    const int bpp = format_.bitsPerPixel;
    // A table may be shorter than the depth allows, so an index past its end shows as black.
    if (bpp <= 8)
        return raw < format_.colorTable.size() ? format_.colorTable[raw] : kBlack;
    if (bpp == 24)
        return rgb(std::uint8_t(raw >> 16), std::uint8_t(raw >> 8), std::uint8_t(raw));
    const Channel r = channelOf(format_.masks[0]), g = channelOf(format_.masks[1]),
                  b = channelOf(format_.masks[2]);
    return rgb(scaleTo8((raw >> r.shift) & r.max, r.max), scaleTo8((raw >> g.shift) & g.max, g.max),
               scaleTo8((raw >> b.shift) & b.max, b.max));
}

TColor Bitmap::pixel(int x, int y) const
{
    return colorOf(rawValue(x, y));
}

std::uint32_t Bitmap::encode(TColor c) const
{
    c = colorBits(c);
    const int bpp = format_.bitsPerPixel;
    if (bpp <= 8) {
        // The first matching entry wins when a colour occurs twice. The second limit skips entries
        // that a pixel of this depth cannot index. Without a match the result is 0, the same as a
        // match on the first entry.
        for (std::size_t i = 0; i < format_.colorTable.size() && i < (1u << bpp); ++i)
            if (colorBits(format_.colorTable[i]) == c)
                return std::uint32_t(i);
        return 0;
    }
    if (bpp == 24)
        return (std::uint32_t(redOf(c)) << 16) | (greenOf(c) << 8) | blueOf(c);
    const Channel r = channelOf(format_.masks[0]), g = channelOf(format_.masks[1]),
                  b = channelOf(format_.masks[2]);
    return (scaleFrom8(redOf(c), r.max) << r.shift) | (scaleFrom8(greenOf(c), g.max) << g.shift)
        | (scaleFrom8(blueOf(c), b.max) << b.shift);
}

bool Bitmap::canHold(TColor c) const
{
    // The raw value must also fit the pixel: a 16-bit page's masks may reach beyond it.
    const std::uint32_t raw = encode(c);
    if (format_.bitsPerPixel < 32 && (std::uint64_t(raw) >> format_.bitsPerPixel) != 0)
        return false;
    // Decoding the value again shows whether anything was lost. With 5-bit red, 132 is stored as
    // 16 and comes back as 132, but 130 is also stored as 16 and so cannot be held.
    return colorOf(raw) == colorBits(c);
}

void Bitmap::markModified()
{
    modified_ = true;
    format_.colorsImportant = 0;
    sourceBytes_.clear();
    sourceBytes_.shrink_to_fit();
}

// A page already at 24 bits is left untouched and not marked as modified. Otherwise the store and
// the stride are replaced, so row pointers must be fetched again afterwards.
void Bitmap::convertTo24Bits()
{
    if (format_.bitsPerPixel == 24)
        return;
    HeldFormat f = format_;
    f.bitsPerPixel = 24;
    f.bitFields = false;
    f.masks = {};
    f.colorTable.clear();
    Bitmap converted(width_, height_, f);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* out = converted.row(y);
        for (int x = 0; x < width_; ++x, out += 3) {
            const TColor c = pixel(x, y);
            // 24-bit pixels are stored blue, green, red. Row padding keeps the zeros the new
            // bitmap started with.
            out[0] = blueOf(c);
            out[1] = greenOf(c);
            out[2] = redOf(c);
        }
    }
    converted.modified_ = modified_;
    *this = std::move(converted);
    markModified();
}

// Nothing is clipped here: the rectangle must lie inside the page, and dst must have room for its
// rows at the given spacing, which may be wider than the rectangle.
void Bitmap::toArgb32(const Rect& area, std::uint32_t* dst, std::size_t dstPixelsPerRow) const
{
    // Cost: one pass over the rectangle. 24-bit pages, the common case, skip the decoder.
    for (int y = area.top; y < area.bottom; ++y, dst += dstPixelsPerRow) {
        std::uint32_t* out = dst;
        if (format_.bitsPerPixel == 24) {
            const std::uint8_t* p = row(y) + 3 * std::size_t(area.left);
            for (int x = area.left; x < area.right; ++x, p += 3)
                *out++ = 0xFF000000u | le24(p);
            continue;
        }
        for (int x = area.left; x < area.right; ++x) {
            const TColor c = pixel(x, y);
            *out++ = 0xFF000000u | (std::uint32_t(redOf(c)) << 16) | (greenOf(c) << 8) | blueOf(c);
        }
    }
}

} // namespace raster
