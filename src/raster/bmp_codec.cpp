/*
 * Turns BMP files into bitmap pages and pages back into BMP bytes. Reading checks the 14-byte file
 * header and leaves the rest to readDib, which returns the page in the format its file had.
 * Writing rebuilds the headers from that held format and appends the pixel block unchanged. The
 * kept source bytes link the two: they are written back as they are until the page is modified.
 */
#include "bmp_codec.h"

#include "dib.h"
#include "endian.h"
#include "error.h"
#include "file_io.h"
#include "messages.h"

namespace raster {

namespace {
constexpr std::uint64_t kFileHeaderSize = 14;
// What a file may hold after its RLE codes and still be kept whole for saving.
constexpr std::uint64_t kMostBytesAfterPixels = 64 * 1024;
}

Bitmap readBmp(const ByteSource& source)
{
    if (source.size() == 0)
        return Bitmap(); // an empty file is an empty picture, not an error
    std::uint8_t fh[kFileHeaderSize];
    source.read(0, fh, sizeof fh);
    if (fh[0] != 'B' || fh[1] != 'M')
        throw Error(msg::kBitmapInvalid);
    // The DIB header follows the file header directly; the four bytes at 10 are the file's own
    // pixel offset, which readDib overrides when it is implausible.
    DibRead dib = readDib(source, {kFileHeaderSize, le32(fh + 10), false});
    // An RLE page saves its own bytes while uncoloured, unless the file holds far more
    // than its codes: then it saves as the picture it shows.
    if ((dib.compression == 1 || dib.compression == 2) && source.size() <= dib.pixelEnd + kMostBytesAfterPixels)
        dib.bitmap.keepSourceBytes(source.readAll());
    return std::move(dib.bitmap);
}

Bitmap readBmpFile(const std::string& path)
{
    return readBmp(FileSource(path));
}

std::vector<std::uint8_t> encodeBmp(const Bitmap& bm)
{
    if (!bm.modified() && !bm.sourceBytes().empty())
        return bm.sourceBytes();
    if (bm.isEmpty())
        return {};

    const HeldFormat& f = bm.format();
    const int bpp = f.bitsPerPixel;
    const bool core = f.header == HeaderVariant::Core;
    const bool masks = !core && f.bitFields && (bpp == 16 || bpp == 32);
    // A core header has no field for a colour count, so its table must be full: a 4-bit page read
    // with 10 colours gets 16 entries, 12 + 48 = 60 header bytes, and its pixels start at 74.
    const std::size_t tableEntries = bpp > 8 ? 0 : core ? (1u << bpp)
        : f.colorTable.empty() ? (1u << bpp) : f.colorTable.size();
    const std::uint32_t headerBytes = core ? 12 + 3 * std::uint32_t(tableEntries)
                                           : 40 + (masks ? 12 : 0) + 4 * std::uint32_t(tableEntries);
    const std::uint32_t imageBytes = std::uint32_t(bm.data().size());
    // Rows are stored in file order, so only the sign tells a reader which way up they run.
    const std::int32_t height = f.topDown ? -bm.height() : bm.height();

    std::vector<std::uint8_t> out;
    out.reserve(14 + headerBytes + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 14 + headerBytes + imageBytes);
    put32(out, 0);
    put32(out, 14 + headerBytes);
    if (core) {
        put32(out, 12);
        put16(out, std::uint32_t(bm.width()));
        // The low 16 bits keep the sign, as readHeader takes this field as signed: -5 is stored as
        // 0xFFFB.
        put16(out, std::uint32_t(height) & 0xFFFF);
        put16(out, 1);
        put16(out, std::uint32_t(bpp));
    } else {
        put32(out, 40);
        put32(out, std::uint32_t(bm.width()));
        put32(out, std::uint32_t(height));
        put16(out, 1);
        put16(out, std::uint32_t(bpp));
        put32(out, masks ? 3 : 0);
        put32(out, imageBytes);
        put32(out, std::uint32_t(f.xPelsPerMeter));
        put32(out, std::uint32_t(f.yPelsPerMeter));
        put32(out, std::uint32_t(tableEntries));
        put32(out, bm.modified() ? 0 : f.colorsImportant);
        if (masks)
            for (std::uint32_t m : f.masks)
                put32(out, m);
    }
    for (std::size_t i = 0; i < tableEntries; ++i) {
        // Entries the held table lacks are filled with black, so the table matches the size
        // already written.
        const TColor c = i < f.colorTable.size() ? f.colorTable[i] : kBlack;
        out.push_back(blueOf(c));
        out.push_back(greenOf(c));
        out.push_back(redOf(c));
        if (!core)
            out.push_back(0);
    }
    out.insert(out.end(), bm.data().begin(), bm.data().end());
    return out;
}

void writeBmpFile(const Bitmap& bitmap, const std::string& path)
{
    // Encoded in full first, so a failure here leaves the file at path untouched.
    const std::vector<std::uint8_t> bytes = encodeBmp(bitmap);
    writeFileReplacing(path, bytes);
}

} // namespace raster
