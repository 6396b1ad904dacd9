/*
 * Parses an icon or cursor directory, measures each entry from its own image data and decodes the
 * one with the largest area, depth breaking ties. Entries that cannot be used are dropped, so a
 * bad one does not spoil the rest; decoding fails when none is left or the chosen one is damaged.
 * An Entry views the caller's bytes, which must stay alive until decodeIcon returns.
 */
#include "icon_decoder.h"

#include "raster/byte_source.h"
#include "raster/dib.h"
#include "raster/endian.h"
#include "raster/error.h"
#include "raster/messages.h"

#include <cstring>
#include <vector>

namespace pages {

namespace {

// Real icons stop at 256 pixels; a DIB or PNG header far beyond that is a size bomb.
constexpr std::uint32_t kMaxIconSide = 2048;

[[noreturn]] void invalid() { throw raster::Error(raster::msg::kIconInvalid); }

struct Entry {
    std::span<const std::uint8_t> data;
    bool png = false;
    std::uint32_t width = 0, height = 0, depth = 0;
};

bool isPng(std::span<const std::uint8_t> d)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return d.size() >= 8 && std::memcmp(d.data(), signature, 8) == 0;
}

std::uint32_t be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Size and depth come from the image data itself; directories are often wrong.
bool describe(Entry& e)
{
    if (e.png) {
        if (e.data.size() < 26)
            return false;
        // PNG numbers are big-endian. After the 8-byte signature and the chunk's 8 bytes of length
        // and type, the width lies at 16, the height at 20 and the bit depth at 24.
        e.width = be32(e.data.data() + 16);
        e.height = be32(e.data.data() + 20);
        // A rough figure for ranking that takes four channels for granted: 8 bits a channel count
        // as 32.
        e.depth = std::uint32_t(e.data[24]) * 4;
    } else {
        if (e.data.size() < 16)
            return false;
        const std::int32_t w = raster::les32(e.data.data() + 4), h = raster::les32(e.data.data() + 8);
        if (w <= 0 || h == 0)
            return false;
        e.width = std::uint32_t(w);
        // The stored height covers the colour rows and the mask, so 64 means 32 rows. Halving
        // before negating keeps the most negative height in range.
        e.height = std::uint32_t(h < 0 ? -(h / 2) : h / 2);
        e.depth = raster::le16(e.data.data() + 14);
    }
    return e.width > 0 && e.height > 0 && e.width <= kMaxIconSide && e.height <= kMaxIconSide;
}

std::vector<Entry> readDirectory(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 6 || raster::le16(bytes.data()) != 0)
        invalid();
    const int type = raster::le16(bytes.data() + 2), count = raster::le16(bytes.data() + 4);
    if ((type != 1 && type != 2) || count == 0 || bytes.size() < 6 + 16u * std::size_t(count))
        invalid();
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* d = bytes.data() + 6 + 16 * i;
        const std::uint64_t size = raster::le32(d + 8), offset = raster::le32(d + 12);
        // The offset is tested first, so the subtraction cannot wrap below zero.
        if (size == 0 || offset > bytes.size() || size > bytes.size() - offset)
            continue;
        Entry e;
        e.data = bytes.subspan(offset, size);
        e.png = isPng(e.data);
        if (describe(e))
            entries.push_back(e);
    }
    return entries;
}

QImage decodePngEntry(const Entry& e)
{
    QImage image;
    if (!image.loadFromData(e.data.data(), int(e.data.size()), "PNG"))
        invalid();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage decodeDibEntry(const Entry& e)
{
    const raster::MemorySource source(e.data);
    const raster::DibRead dib = raster::readDib(source, {0, 0, true});
    const raster::Bitmap& bm = dib.bitmap;
    const int w = bm.width(), h = bm.height();
    QImage image(w, h, QImage::Format_ARGB32);

    // One non-zero fourth byte makes the alpha channel count and the mask be ignored. If all are
    // zero, the channel is taken as unused; otherwise the whole icon would vanish.
    bool alphaChannel = false;
    if (bm.format().bitsPerPixel == 32)
        for (int y = 0; y < h && !alphaChannel; ++y)
            for (int x = 0; x < w && !alphaChannel; ++x)
                alphaChannel = bm.row(y)[4 * x + 3] != 0;

    // The AND mask follows the colour pixels: 1 bit a pixel, bottom-up, 32-bit rows.
    const std::size_t maskStride = raster::Bitmap::strideFor(w, 1);
    // A mask that is absent or cut short leaves the pixels opaque instead of failing the icon.
    const bool hasMask = source.has(dib.pixelEnd, maskStride * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* mask = hasMask ? e.data.data() + dib.pixelEnd + maskStride * std::size_t(h - 1 - y) : nullptr;
        for (int x = 0; x < w; ++x) {
            const raster::TColor c = bm.pixel(x, y);
            // A set mask bit means transparent, and the highest bit is the leftmost pixel: x = 10
            // reads byte 1, bit 5.
            int alpha = 255;
            if (alphaChannel)
                alpha = bm.row(y)[4 * x + 3];
            else if (mask && (mask[x >> 3] >> (7 - (x & 7)) & 1))
                alpha = 0;
            out[x] = qRgba(raster::redOf(c), raster::greenOf(c), raster::blueOf(c), alpha);
        }
    }
    return image;
}

} // namespace

QImage decodeIcon(std::span<const std::uint8_t> bytes)
{
    const std::vector<Entry> entries = readDirectory(bytes);
    const Entry* best = nullptr;
    for (const Entry& e : entries) {
        const std::uint64_t area = std::uint64_t(e.width) * e.height;
        const std::uint64_t bestArea = best ? std::uint64_t(best->width) * best->height : 0;
        // A 32x32 entry of 4 bits beats a 16x16 one of 32 bits, 1024 pixels against 256. On a full
        // tie the earlier entry stays.
        if (!best || area > bestArea || (area == bestArea && e.depth > best->depth))
            best = &e;
    }
    if (!best)
        invalid();
    try {
        return best->png ? decodePngEntry(*best) : decodeDibEntry(*best);
    } catch (const raster::Error&) {
        invalid();
    }
}

} // namespace pages
