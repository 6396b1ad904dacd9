#include "dib.h"

#include "endian.h"
#include "error.h"
#include "messages.h"
#include "size_limits.h"

#include <algorithm>
#include <cstring>

namespace raster {

namespace {

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

[[noreturn]] void invalid() { throw Error(msg::kBitmapInvalid); }

bool knownHeaderSize(std::uint32_t size)
{
    switch (size) {
    case 12: case 16: case 40: case 52: case 56: case 64: case 108: case 124: return true;
    default: return false;
    }
}

bool knownDepth(int bpp)
{
    return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

struct Header {
    std::uint32_t size = 0;
    std::int64_t width = 0, height = 0;
    int bitsPerPixel = 0;
    std::uint32_t compression = kRgb, sizeImage = 0, colorsUsed = 0, colorsImportant = 0;
    std::int32_t xPels = 0, yPels = 0;
    bool topDown = false;
};

Header readHeader(const ByteSource& src, std::uint64_t at, bool iconImage)
{
    std::uint8_t b[124] = {};
    src.read(at, b, 4);
    Header h;
    h.size = le32(b);
    if (!knownHeaderSize(h.size))
        invalid();
    src.read(at, b, h.size);
    int planes;
    if (h.size == 12) {
        h.width = le16(b + 4);
        h.height = std::int16_t(le16(b + 6));
        planes = le16(b + 8);
        h.bitsPerPixel = le16(b + 10);
    } else {
        // OS/2 headers of 16 to 64 bytes end early; what they leave out reads as 0.
        h.width = les32(b + 4);
        h.height = les32(b + 8);
        planes = le16(b + 12);
        h.bitsPerPixel = le16(b + 14);
        h.compression = le32(b + 16);
        h.sizeImage = le32(b + 20);
        h.xPels = les32(b + 24);
        h.yPels = les32(b + 28);
        h.colorsUsed = le32(b + 32);
        h.colorsImportant = le32(b + 36);
    }
    if (planes != 1 || !knownDepth(h.bitsPerPixel))
        invalid();
    if (iconImage)
        h.height /= 2;
    h.topDown = h.height < 0;
    h.height = h.height < 0 ? -h.height : h.height;
    if (h.width <= 0 || h.height == 0)
        invalid();
    if (h.width > kMaxSide || h.height > kMaxSide)
        throw Error(msg::pictureTooLarge(h.width, h.height));

    const bool os2v2 = h.size == 16 || h.size == 64;
    switch (h.compression) {
    case kRgb: break;
    case kRle8: if (h.bitsPerPixel != 8 || h.topDown || iconImage) invalid(); break;
    case kRle4: if (h.bitsPerPixel != 4 || h.topDown || iconImage) invalid(); break;
    case kBitFields: case kAlphaBitFields:
        // On OS/2 headers 3 means Huffman coding, which no page uses.
        if (os2v2 || (h.bitsPerPixel != 16 && h.bitsPerPixel != 32)) invalid();
        break;
    default: invalid(); // embedded JPEG/PNG, RLE24 and the like
    }
    return h;
}

// The codes of an RLE picture, read through a small window: a page file's codes are
// never held whole, however long the file says they are.
class CodeStream {
public:
    CodeStream(const ByteSource& src, std::uint64_t at, std::uint64_t length) : src_(src), at_(at), left_(length) {}

    // The next byte; false once the codes are used up.
    bool next(std::uint8_t& byte)
    {
        if (pos_ == filled_) {
            if (left_ == 0)
                return false;
            filled_ = std::size_t(std::min<std::uint64_t>(left_, sizeof window_));
            src_.read(at_, window_, filled_);
            at_ += filled_;
            left_ -= filled_;
            pos_ = 0;
        }
        byte = window_[pos_++];
        return true;
    }

private:
    const ByteSource& src_;
    std::uint64_t at_, left_;
    std::uint8_t window_[64 * 1024];
    std::size_t pos_ = 0, filled_ = 0;
};

// RLE codes write one palette index at a time; runs and deltas that leave the
// picture are dropped, never written. Costs one step per code byte and per pixel
// written inside the picture: a run past a row's end is skipped whole.
class RleDecoder {
public:
    RleDecoder(Bitmap& bm, bool fourBits) : bm_(bm), fourBits_(fourBits) {}

    void decode(CodeStream& codes)
    {
        std::uint8_t count, value;
        while (y_ < bm_.height() && codes.next(count) && codes.next(value)) {
            if (count > 0) {
                const int inside = int(std::clamp<long>(bm_.width() - x_, 0, count));
                for (int k = 0; k < inside; ++k)
                    put(fourBits_ ? ((k & 1) ? value & 15 : value >> 4) : value);
                x_ += count - inside;
                continue;
            }
            if (value == 0) { // end of line
                x_ = 0;
                ++y_;
            } else if (value == 1) { // end of bitmap
                return;
            } else if (value == 2) { // delta
                std::uint8_t dx, dy;
                if (!codes.next(dx) || !codes.next(dy))
                    return;
                x_ += dx;
                y_ += dy;
            } else { // a literal run, padded to a 16-bit boundary
                const std::size_t bytes = fourBits_ ? (value + 1u) / 2 : value;
                std::uint8_t b = 0;
                for (int k = 0; k < value; ++k) {
                    if ((!fourBits_ || (k & 1) == 0) && !codes.next(b))
                        return;
                    put(fourBits_ ? ((k & 1) ? b & 15 : b >> 4) : b);
                }
                if ((bytes & 1) && !codes.next(b))
                    return;
            }
        }
    }

private:
    void put(unsigned index)
    {
        if (x_ < bm_.width() && y_ < bm_.height()) {
            // RLE pages are always bottom-up: decoder row 0 is the bottom row.
            std::uint8_t* row = bm_.data().data() + std::size_t(y_) * bm_.stride();
            if (fourBits_) {
                std::uint8_t& b = row[x_ >> 1];
                b = (x_ & 1) ? std::uint8_t((b & 0xF0) | index) : std::uint8_t((b & 0x0F) | (index << 4));
            } else {
                row[x_] = std::uint8_t(index);
            }
        }
        ++x_;
    }

    Bitmap& bm_;
    bool fourBits_;
    long x_ = 0, y_ = 0;
};

// How much of a picture its RLE codes may describe: a run of 255 pixels in two bytes
// is 128 bytes of an 8-bit picture, an end of line the rest of a row. A picture larger
// than this for its codes is a hostile header, refused before it is allocated; the
// floor lets a small picture be all end-of-line codes.
constexpr std::uint64_t kRleMostBytesPerCodeByte = 2048;
constexpr std::uint64_t kRleFloorBytes = std::uint64_t(1) << 20;
// Codes take at most two bytes a pixel (runs of one), one end of line a row and an end
// of bitmap; what a file holds beyond that is not the picture's and is left unread.
constexpr std::uint64_t kRleMostCodeBytesPerPixel = 2, kRleSlackBytes = 64 * 1024;

} // namespace

DibRead readDib(const ByteSource& src, const DibPlacement& where)
{
    const Header h = readHeader(src, where.headerOffset, where.iconImage);
    const std::uint64_t size = src.size();

    HeldFormat f;
    f.bitsPerPixel = h.bitsPerPixel;
    f.header = h.size == 12 ? HeaderVariant::Core : HeaderVariant::Info;
    f.topDown = h.topDown;
    f.xPelsPerMeter = h.xPels;
    f.yPelsPerMeter = h.yPels;
    f.colorsImportant = h.colorsImportant;

    std::uint64_t tableAt = where.headerOffset + h.size;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        // A 40-byte header is followed by the masks; longer headers hold them.
        const std::uint64_t masksAt = where.headerOffset + 40;
        std::uint8_t m[12];
        src.read(masksAt, m, 12);
        f.bitFields = true;
        f.masks = {le32(m), le32(m + 4), le32(m + 8)};
        if (f.masks[0] == 0 && f.masks[1] == 0 && f.masks[2] == 0)
            invalid();
        if (h.size == 40)
            tableAt += h.compression == kAlphaBitFields ? 16 : 12;
    }

    // Colour table: only pictures of up to 8 bits use one; the count is capped at
    // what the depth can index, so an absurd count allocates nothing.
    const std::uint64_t entrySize = f.header == HeaderVariant::Core ? 3 : 4;
    std::uint64_t needed = tableAt;
    if (h.bitsPerPixel <= 8) {
        const std::uint64_t full = 1u << h.bitsPerPixel;
        std::uint64_t entries = (h.colorsUsed == 0 || h.colorsUsed > full) ? full : h.colorsUsed;
        if (f.header == HeaderVariant::Core && where.pixelOffset > tableAt)
            entries = std::min(entries, (where.pixelOffset - tableAt) / 3); // short OS/2 tables
        std::vector<std::uint8_t> raw(entries * entrySize);
        src.read(tableAt, raw.data(), raw.size());
        f.colorTable.resize(entries);
        for (std::uint64_t i = 0; i < entries; ++i) {
            const std::uint8_t* e = raw.data() + i * entrySize;
            f.colorTable[i] = rgb(e[2], e[1], e[0]);
        }
        needed += raw.size();
    }
    // The file's own pixel offset wins where it is plausible; it may leave a gap or
    // skip a colour table that deeper pictures carry for no use.
    const std::uint64_t pixelsAt = (where.pixelOffset >= needed && where.pixelOffset < size) ? where.pixelOffset
        : h.bitsPerPixel <= 8 ? needed
                              : tableAt + std::uint64_t(h.colorsUsed) * entrySize;

    DibRead out;
    out.compression = h.compression;
    const int width = int(h.width), height = int(h.height);
    const std::uint64_t stride = Bitmap::strideFor(width, h.bitsPerPixel);

    const std::uint64_t held = stride * std::uint64_t(height);
    checkPageMemory(width, height, held);

    if (h.compression == kRle8 || h.compression == kRle4) {
        if (pixelsAt >= size)
            throw Error(msg::kStreamRead);
        std::uint64_t packed = size - pixelsAt;
        if (h.sizeImage != 0 && h.sizeImage < packed)
            packed = h.sizeImage;
        if (held > kRleFloorBytes + packed * kRleMostBytesPerCodeByte)
            throw Error(msg::kStreamRead);
        packed = std::min(packed, (std::uint64_t(width) * kRleMostCodeBytesPerPixel + 2) * std::uint64_t(height)
                                      + kRleSlackBytes);
        out.bitmap = Bitmap(width, height, std::move(f));
        CodeStream codes(src, pixelsAt, packed);
        RleDecoder(out.bitmap, h.compression == kRle4).decode(codes);
        out.pixelEnd = pixelsAt + packed;
        return out;
    }

    const std::uint64_t bytes = held;
    if (!src.has(pixelsAt, bytes))
        throw Error(msg::kStreamRead);
    out.bitmap = Bitmap(width, height, std::move(f), PixelStore::Init::Uninitialised);
    src.read(pixelsAt, out.bitmap.data().data(), bytes);
    out.pixelEnd = pixelsAt + bytes;
    return out;
}

} // namespace raster
