/*
 * Pages are written to BMP bytes in memory and read back, and broken or compressed files are
 * checked to be refused or decoded as expected. Uncompressed files come from patterned, greys and
 * encodeBmp; RLE files are put together byte by byte, by rle8File for a tiny picture or by
 * rleCodes and rleFile for larger ones. Decoded pictures are compared through pixelsOf, top row
 * first, so the order of rows in the file does not matter there, while comparing whole files also
 * covers header fields and padding. The damage tests take a good file, overwrite or cut bytes at
 * fixed offsets, and expect an exact message.
 */
#include "raster/bmp_codec.h"
#include "raster/error.h"
#include "raster/fill.h"
#include "support/bytes.h"
#include "support/fifo.h"

#include <gtest/gtest.h>

using namespace raster;
using namespace testing_support;

namespace {

// A page of every colour its format can show, in a pattern that crosses byte borders.
Bitmap patterned(int w, int h, HeldFormat f)
{
    // The raw bytes are filled, not pixels, so a short colour table can meet indices past its end,
    // such as 12 to 15 with the 12 entries of Info4Short. The fixed seed gives the same page on
    // each run: the first byte is 52, the low byte of 7 * 1103515245 + 12345.
    Bitmap page(w, h, f);
    unsigned seed = 7;
    for (std::uint8_t& b : page.data())
        b = std::uint8_t(seed = seed * 1103515245u + 12345u) ;
    return page;
}

// Goes through pixel(), so two pages compare equal when they show the same colours, whatever their
// depth, row order or padding.
std::vector<TColor> pixelsOf(const Bitmap& page)
{
    std::vector<TColor> out;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            out.push_back(page.pixel(x, y));
    return out;
}

// Red climbs from 0 to 255, green goes up by 7 and wraps at 256, and blue falls from 255, so that
// entry 15 of 16 is (255, 105, 240). Up to 256 entries the red values all differ, hence a wrong
// index shows as a wrong colour. The max keeps a table of one entry from dividing by zero.
std::vector<TColor> greys(int n)
{
    std::vector<TColor> table;
    for (int i = 0; i < n; ++i)
        table.push_back(rgb(std::uint8_t(i * 255 / std::max(1, n - 1)), std::uint8_t(i * 7), std::uint8_t(255 - i)));
    return table;
}

// One format to write and read back. A Core header has no field for the number of colours, so its
// rows in the table below must declare the full 2, 16 or 256 entries; above 8 bits the count is 0.
struct RoundTrip {
    const char* name;
    int bpp;
    HeaderVariant header;
    bool topDown;
    bool bitFields;
    int tableEntries; // as declared
};

// GoogleTest finds this by the argument's type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class BmpRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(BmpRoundTrip, WritesTheHeldFormatFieldByFieldAndReadsItBack)
{
    const RoundTrip& c = GetParam();
    HeldFormat f;
    f.bitsPerPixel = c.bpp;
    f.header = c.header;
    f.topDown = c.topDown;
    f.bitFields = c.bitFields;
    // The masks stand in the order red, green, blue. The 32-bit ones leave the lowest byte unused
    // and put red below green and blue, so a reader that took the usual layout for granted would
    // show other colours.
    if (c.bitFields)
        f.masks = c.bpp == 16 ? std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F}
                              : std::array<std::uint32_t, 3>{0x0000FF00, 0x00FF0000, 0xFF000000};
    f.colorTable = greys(c.tableEntries);
    f.xPelsPerMeter = 3780;
    f.yPelsPerMeter = 2835;
    // Half the declared count, and unequal resolutions above, so that neighbouring header fields
    // written in each other's place are noticed.
    f.colorsImportant = std::uint32_t(c.tableEntries / 2);
    // Thirteen pixels end inside a byte at 1 and 4 bits and need padding at each depth but 32, so
    // both the bit order and the row length are put to the test.
    const int w = 13, h = 5;
    const Bitmap page = patterned(w, h, f);
    const Bytes file = encodeBmp(page);

    // Rows are padded to a multiple of 4 bytes: 13 pixels of 24 bits are 312 bits, (312 + 31) / 32
    // = 10 words, 40 bytes, of which 39 hold pixels.
    const std::uint32_t stride = std::uint32_t(((w * c.bpp + 31) / 32) * 4);
    const std::uint32_t imageBytes = stride * h;
    const bool core = c.header == HeaderVariant::Core;
    const std::uint32_t entries = c.bpp > 8 ? 0 : core ? (1u << c.bpp) : std::uint32_t(c.tableEntries);
    // A Core header takes 12 bytes with 3 for each colour, an Info header 40 with 4 for each
    // colour, and bit masks add 12. Info8TopDown thus has 40 + 4 * 200 = 840 bytes here and, with
    // 14 before them and 5 rows of 16 after, a file of 934.
    const std::uint32_t headerBytes = core ? 12 + 3 * entries : 40 + (c.bitFields ? 12 : 0) + 4 * entries;

    ASSERT_EQ(file.size(), 14 + headerBytes + imageBytes);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32At(file, 2), file.size());
    EXPECT_EQ(u32At(file, 6), 0u);
    EXPECT_EQ(u32At(file, 10), 14 + headerBytes);
    if (core) {
        EXPECT_EQ(u32At(file, 14), 12u);
        EXPECT_EQ(u16At(file, 18), w);
        EXPECT_EQ(std::int16_t(u16At(file, 20)), c.topDown ? -h : h);
        EXPECT_EQ(u16At(file, 22), 1);
        EXPECT_EQ(u16At(file, 24), c.bpp);
    } else {
        EXPECT_EQ(u32At(file, 14), 40u);
        EXPECT_EQ(std::int32_t(u32At(file, 18)), w);
        // A negative height marks rows stored from the top down; a positive one means the bottom
        // row comes first.
        EXPECT_EQ(std::int32_t(u32At(file, 22)), c.topDown ? -h : h);
        EXPECT_EQ(u16At(file, 26), 1);
        EXPECT_EQ(u16At(file, 28), c.bpp);
        // Compression 3 says that masks follow the header, 0 that the pixels are plain.
        EXPECT_EQ(u32At(file, 30), c.bitFields ? 3u : 0u);
        EXPECT_EQ(u32At(file, 34), imageBytes);
        EXPECT_EQ(u32At(file, 38), 3780u);
        EXPECT_EQ(u32At(file, 42), 2835u);
        EXPECT_EQ(u32At(file, 46), entries);
        EXPECT_EQ(u32At(file, 50), std::uint32_t(c.tableEntries / 2));
        if (c.bitFields) {
            EXPECT_EQ(u32At(file, 54), f.masks[0]);
            EXPECT_EQ(u32At(file, 58), f.masks[1]);
            EXPECT_EQ(u32At(file, 62), f.masks[2]);
        }
    }

    const Bitmap back = readBmp(MemorySource(file));
    EXPECT_EQ(back.format().bitsPerPixel, c.bpp);
    EXPECT_EQ(back.format().header, c.header);
    EXPECT_EQ(back.format().topDown, c.topDown);
    // Equal pixels prove the picture alone; the byte comparison after it also catches what no
    // pixel shows, such as the resolution, the count of important colours and table entries that
    // no pixel uses.
    EXPECT_EQ(pixelsOf(back), pixelsOf(page));
    EXPECT_EQ(encodeBmp(back), file) << "a page read and saved uncoloured keeps its bytes";
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(HeldFormats, BmpRoundTrip, ::testing::Values(
    RoundTrip{"Info1", 1, HeaderVariant::Info, false, false, 2},
    RoundTrip{"Info4Short", 4, HeaderVariant::Info, false, false, 12},
    RoundTrip{"Info8Full", 8, HeaderVariant::Info, false, false, 256},
    RoundTrip{"Info8TopDown", 8, HeaderVariant::Info, true, false, 200},
    RoundTrip{"Info16", 16, HeaderVariant::Info, false, false, 0},
    RoundTrip{"Info16BitFields", 16, HeaderVariant::Info, false, true, 0},
    RoundTrip{"Info24", 24, HeaderVariant::Info, false, false, 0},
    RoundTrip{"Info24TopDown", 24, HeaderVariant::Info, true, false, 0},
    RoundTrip{"Info32", 32, HeaderVariant::Info, false, false, 0},
    RoundTrip{"Info32BitFields", 32, HeaderVariant::Info, false, true, 0},
    RoundTrip{"Core1", 1, HeaderVariant::Core, false, false, 2},
    RoundTrip{"Core4", 4, HeaderVariant::Core, false, false, 16},
    RoundTrip{"Core8", 8, HeaderVariant::Core, false, false, 256},
    RoundTrip{"Core24", 24, HeaderVariant::Core, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpLayout, KnownSizes)
{
    // A row of 700 pixels at 3 bytes is 2100 bytes and needs no padding: 2100 * 700 + 54 =
    // 1470054. This also pins the default HeldFormat to 24 bits without a table.
    EXPECT_EQ(encodeBmp(Bitmap(700, 700, HeldFormat{})).size(), 1470054u);
    EXPECT_EQ(u32At(encodeBmp(Bitmap(700, 700, HeldFormat{})), 10), 54u);
    HeldFormat eight;
    eight.bitsPerPixel = 8;
    eight.colorTable = greys(256);
    const Bytes file = encodeBmp(Bitmap(10, 10, eight));
    // The pixels begin after 14 + 40 + 4 * 256 = 1078 bytes.
    EXPECT_EQ(u32At(file, 10), 1078u);
    EXPECT_EQ(u32At(file, 46), 256u);
}

TEST(BmpLayout, ColouringClearsImportantColoursAndConversionDropsTheTable)
{
    HeldFormat f;
    f.bitsPerPixel = 8;
    f.colorTable = {kBlack, kWhite};
    f.colorsImportant = 2;
    Bitmap page(4, 4, f);
    std::fill(page.data().begin(), page.data().end(), std::uint8_t(1));
    // The new colour is not among the two of the table, so the page is expected to go over to 24
    // bits and lose the table. A colour the table does hold leaves the depth at 8, as the RLE test
    // below shows.
    surfaceFill(page, 0, 0, kWhite, rgb(1, 2, 3));
    const Bytes file = encodeBmp(page);
    EXPECT_EQ(u16At(file, 28), 24);
    EXPECT_EQ(u32At(file, 46), 0u);
    EXPECT_EQ(u32At(file, 50), 0u);
    EXPECT_EQ(u32At(file, 10), 54u);
}

TEST(BmpLayout, EmptyPictureFromAZeroByteFileSavesAsZeroBytes)
{
    // No bytes at all count as an empty picture, not as an error; a file that breaks off after 9
    // bytes is refused with a read error in the damage table.
    const Bitmap empty = readBmp(MemorySource({}));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(encodeBmp(empty).empty());
}

// An RLE8 picture 4 x 3: a run, a literal run, a delta that skips pixels, end of bitmap.
Bytes rle8File()
{
    // Row 0 is the bottom row of the picture. A literal run is padded to an even number of bytes,
    // hence the zero after 2 1 2. The delta moves on without setting pixels, so the first two of
    // row 2 keep index 0.
    Bytes codes = {
        3, 1, 0, 0,             // row 0: three of index 1, end of line
        0, 3, 2, 1, 2, 0, 0, 0, // row 1: literal 2 1 2 (padded), end of line
        0, 2, 2, 0,             // delta two right, same row (row 2)
        2, 1, 0, 1,             // two of index 1, end of bitmap
    };
    // The file size and the pixel offset stay zero here and are filled in at the end, once the
    // lengths are known: 66 for the offset (14 + 40 + 3 * 4) and 86 for the whole file with its 20
    // bytes of codes.
    Bytes f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) f.push_back(std::uint8_t(v >> (8 * i))); };
    auto put16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) f.push_back(std::uint8_t(v >> (8 * i))); };
    put32(40); put32(4); put32(3); put16(1); put16(8); put32(1); put32(std::uint32_t(codes.size()));
    put32(0); put32(0); put32(3); put32(0);
    // Table entries lie in the file as blue, green, red and a zero byte.
    for (TColor c : {kBlack, kWhite, rgb(254, 1, 1)}) { f.push_back(blueOf(c)); f.push_back(greenOf(c)); f.push_back(redOf(c)); f.push_back(0); }
    const std::uint32_t offset = std::uint32_t(f.size());
    f.insert(f.end(), codes.begin(), codes.end());
    for (int i = 0; i < 4; ++i) { f[2 + i] = std::uint8_t(f.size() >> (8 * i)); f[10 + i] = std::uint8_t(offset >> (8 * i)); }
    return f;
}

TEST(BmpRle, DecodesIntoItsOwnDepthAndSavesItsBytesUntilColoured)
{
    const Bytes file = rle8File();
    Bitmap page = readBmp(MemorySource(file));
    ASSERT_EQ(page.width(), 4);
    EXPECT_EQ(page.format().bitsPerPixel, 8);
    const TColor W = kWhite, K = kBlack, R = rgb(254, 1, 1);
    // Rows from the top: the file's last row first.
    const std::vector<TColor> expected = {K, K, W, W,  R, W, R, K,  W, W, W, K};
    // Pixels that no code sets show index 0, black: the two the delta skipped and the last one of
    // each lower row.
    EXPECT_EQ(pixelsOf(page), expected);
    EXPECT_EQ(encodeBmp(page), file);

    // The fill starts at the bottom left, takes the three white pixels there and climbs through
    // (1, 1). The white at (2, 0) touches that one only at a corner and stays white.
    surfaceFill(page, 0, 2, W, R);
    const Bytes coloured = encodeBmp(page);
    EXPECT_EQ(u32At(coloured, 30), 0u) << "saved uncompressed once coloured";
    EXPECT_EQ(u16At(coloured, 28), 8);
    const Bitmap back = readBmp(MemorySource(coloured));
    EXPECT_EQ(pixelsOf(back), (std::vector<TColor>{K, K, W, W, R, R, R, K, R, R, R, K}));
}

TEST(BmpRle, RunsAndDeltasLeavingThePictureAreDropped)
{
    Bytes file = rle8File();
    const std::size_t codes = u32At(file, 10);
    // The run of 200 must stop at the row's end, after four pixels. The changed delta then moves
    // 200 to the right, so the two pixels that follow it fall outside the picture and must be
    // dropped.
    file[codes] = 200;                         // a run far past the row's end
    file[codes + 14] = 200;                    // a delta far past the picture
    const Bitmap page = readBmp(MemorySource(file));
    EXPECT_EQ(page.pixel(0, 2), kWhite);
    EXPECT_EQ(page.pixel(3, 2), kWhite);
}

// An RLE picture of the size and depth given whose codes are `codes`, with a grey table.
Bytes rleFile(int width, int height, int bitsPerPixel, const Bytes& codes)
{
    // All lengths are known beforehand, so nothing is patched later: the codes begin at 118 with
    // 16 colours and at 1078 with 256.
    const std::uint32_t entries = 1u << bitsPerPixel, offset = 14 + 40 + 4 * entries;
    Bytes f = {'B', 'M'};
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) f.push_back(std::uint8_t(v >> (8 * i))); };
    auto put16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) f.push_back(std::uint8_t(v >> (8 * i))); };
    put32(offset + std::uint32_t(codes.size())); put32(0); put32(offset);
    put32(40); put32(std::uint32_t(width)); put32(std::uint32_t(height)); put16(1); put16(std::uint32_t(bitsPerPixel));
    // Compression 1 is RLE8 and 2 is RLE4; it must agree with the depth written before it.
    put32(bitsPerPixel == 8 ? 1 : 2); put32(std::uint32_t(codes.size())); put32(0); put32(0); put32(entries); put32(0);
    for (TColor c : greys(int(entries))) { f.push_back(blueOf(c)); f.push_back(greenOf(c)); f.push_back(redOf(c)); f.push_back(0); }
    f.insert(f.end(), codes.begin(), codes.end());
    return f;
}

// Rows of literal runs of odd lengths (padded) and runs, each row ended, the whole
// ended: what an encoder writes. `indices` gets the picture, top row first.
Bytes rleCodes(int width, int height, bool fourBits, std::vector<unsigned>& indices)
{
    const unsigned colours = fourBits ? 16 : 256;
    std::vector<std::vector<unsigned>> rows(static_cast<std::size_t>(height));
    Bytes codes;
    unsigned seed = 11;
    for (int y = 0; y < height; ++y) { // bottom-up
        // The codes run from the bottom row up while indices is wanted from the top, so the first
        // row coded of 400 goes into rows[399].
        std::vector<unsigned>& row = rows[std::size_t(height - 1 - y)];
        for (int x = 0, k = 0; x < width; ++k) {
            // Both lengths fit the single count byte. A row of 700 becomes a literal run of 253, a
            // run of 200 and a literal run of the remaining 247.
            const int n = std::min(k % 2 == 0 ? 253 : 200, width - x);
            // After a zero byte the counts 0, 1 and 2 mean end of line, end of bitmap and delta,
            // so a rest of one or two pixels has to be written as a plain run.
            if (k % 2 == 0 && n >= 3) { // a literal run
                codes.insert(codes.end(), {0, std::uint8_t(n)});
                std::size_t bytes = 0;
                for (int i = 0; i < n; ++i) {
                    // The shift comes before the mask, so the index is taken from higher bits of
                    // the seed; the lowest ones of such a generator repeat after a short period.
                    const unsigned v = (seed = seed * 1103515245u + 12345u) >> 16 & (colours - 1);
                    row.push_back(v);
                    // In four bits the first pixel of a pair goes into the high half of a new byte
                    // and the second is added to its low half, so bytes counts the bytes written,
                    // not the pixels.
                    if (!fourBits || i % 2 == 0) {
                        codes.push_back(std::uint8_t(fourBits ? v << 4 : v));
                        ++bytes;
                    } else {
                        codes.back() = std::uint8_t(codes.back() | v);
                    }
                }
                // Literal runs take an even number of bytes: 253 pixels are 253 bytes in RLE8 and
                // 127 in RLE4, and both get a zero after them.
                if (bytes & 1)
                    codes.push_back(0);
            } else { // a run of one index, or two alternating ones in four bits
                const unsigned v = (seed = seed * 1103515245u + 12345u) >> 16 & (colours - 1);
                // Adding 5 modulo 16 never gives v again, so a decoder that repeated one half of
                // the byte would be noticed: v = 14 gives w = 3 and the code byte 0xE3.
                const unsigned w = fourBits ? (v + 5) & 15 : v;
                codes.insert(codes.end(), {std::uint8_t(n), std::uint8_t(fourBits ? (v << 4 | w) : v)});
                for (int i = 0; i < n; ++i)
                    row.push_back(i % 2 == 0 ? v : w);
            }
            x += n;
        }
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    indices.clear();
    for (const auto& row : rows)
        indices.insert(indices.end(), row.begin(), row.end());
    return codes;
}

TEST(BmpRle, CodesFarLongerThanTheReadingWindowDecodeWhole)
{
    for (const bool fourBits : {false, true}) {
        SCOPED_TRACE(fourBits ? "RLE4" : "RLE8");
        std::vector<unsigned> indices;
        const Bytes codes = rleCodes(700, 400, fourBits, indices);
        // A row takes 510 bytes in RLE8 and 260 in RLE4, so the codes are 204002 and 104002 bytes
        // long.
        ASSERT_GT(codes.size(), 64u * 1024) << "codes cross the reading window's edge";
        const Bytes file = rleFile(700, 400, fourBits ? 4 : 8, codes);
        const Bitmap page = readBmp(MemorySource(file));
        const std::vector<TColor> table = greys(fourBits ? 16 : 256);
        std::vector<TColor> expected;
        for (unsigned i : indices)
            expected.push_back(table[i]);
        EXPECT_EQ(pixelsOf(page), expected);
        EXPECT_EQ(encodeBmp(page), file) << "its own bytes, saved while uncoloured";
    }
}

TEST(BmpRle, APictureLargerThanItsCodesOrThePageBudgetIsRefusedBeforeItIsMade)
{
    // Each blank row costs two bytes, which lets a tiny file claim a huge picture: 4150 ends of
    // line and the end of the bitmap are 8302 bytes.
    const auto endOfLines = [](int n) {
        Bytes codes;
        for (int i = 0; i < n; ++i)
            codes.insert(codes.end(), {0, 0});
        codes.insert(codes.end(), {0, 1});
        return codes;
    };
    struct Case {
        const char* name;
        Bytes file;
        const char* message; // null: read
    };
    // The budget counts the page as held plus 4 bytes a pixel to show it: 128 + 1024 = 1152 MB in
    // the first case. The 8000 x 8000 picture needs about 61 + 244 MB and fits, so it is refused
    // for its codes, which end only 4000 of its 8000 rows.
    const Case cases[] = {
        {"16384 x 16384 RLE4 in 8 KB of codes: 1 GiB to show", rleFile(16384, 16384, 4, endOfLines(4150)),
         "The picture needs more memory than a page may take (16384 x 16384 pixels, 1152 MB; at most 512 MB)"},
        {"8000 x 8000 RLE8 in 8 KB of codes", rleFile(8000, 8000, 8, endOfLines(4000)), "Stream read error"},
        {"4000 x 4000 RLE8, only the end", rleFile(4000, 4000, 8, endOfLines(0)), "Stream read error"},
        {"2000 x 1000 RLE8, a blank row for each end of line", rleFile(2000, 1000, 8, endOfLines(1000)), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const Bitmap page = readBmp(MemorySource(c.file));
            EXPECT_EQ(c.message, nullptr) << "read";
            // The last pixel of the top row, which the file reaches last; no code set it, so it
            // shows index 0.
            EXPECT_EQ(page.pixel(1999, 0), greys(256)[0]);
        } catch (const Error& e) {
            ASSERT_NE(c.message, nullptr) << e.what();
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(BmpRle, AFileFarLongerThanItsCodesSavesAsThePictureNotItsBytes)
{
    Bytes file = rle8File();
    // The header still gives the old file size and the length of the codes, so the added bytes
    // belong to nothing in the file.
    file.resize(file.size() + 1024 * 1024, 0xAB);
    const Bitmap page = readBmp(MemorySource(file));
    const Bytes saved = encodeBmp(page);
    EXPECT_LT(saved.size(), 1024u) << "the megabyte after the codes is not kept";
    EXPECT_EQ(pixelsOf(readBmp(MemorySource(saved))), pixelsOf(page));
}

// The bytes in with are written at at first, then the file is cut to keep. An empty with changes
// nothing and makes at meaningless.
struct Damage {
    const char* name;
    std::size_t keep;                          // bytes of the file kept (0: all)
    std::size_t at;                            // byte to change
    std::vector<std::uint8_t> with;
    const char* message;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class BmpDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(BmpDamage, IsRefusedWithItsMessage)
{
    const Damage& d = GetParam();
    HeldFormat f;
    f.bitsPerPixel = 8;
    f.colorTable = greys(16);
    Bytes file = encodeBmp(patterned(9, 7, f)); // 54 + 64 table bytes + 12 x 7 pixels
    for (std::size_t i = 0; i < d.with.size(); ++i)
        file[d.at + i] = d.with[i];
    // The file has 202 bytes, and the cuts fall in each of its parts: 9 in the file header, 30 in
    // the info header, 80 in the table (54 to 117) and 150 in the pixels.
    if (d.keep)
        file.resize(d.keep);
    try {
        readBmp(MemorySource(file));
        FAIL() << "loaded";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), d.message);
    }
}

// Numbers are stored low byte first. Offset 18 is the width, 22 the height, 26 the planes, 28 the
// depth and 30 the compression, so a longer list runs on into the next fields: TopDownRle sets the
// height to -7, then 1 plane, 8 bits and compression 1.
INSTANTIATE_TEST_SUITE_P(Table, BmpDamage, ::testing::Values(
    Damage{"NoSignature", 0, 0, {'P', 'K'}, "Bitmap image is not valid"},
    Damage{"TwoPlanes", 0, 26, {2, 0}, "Bitmap image is not valid"},
    Damage{"UnknownHeaderSize", 0, 14, {66}, "Bitmap image is not valid"},
    Damage{"AbsurdDepth", 0, 28, {0x30, 0x75}, "Bitmap image is not valid"},
    Damage{"NegativeWidth", 0, 18, {0xF7, 0xFF, 0xFF, 0xFF}, "Bitmap image is not valid"},
    Damage{"EmbeddedJpeg", 0, 30, {4}, "Bitmap image is not valid"},
    Damage{"BitFieldsOnEightBits", 0, 30, {3}, "Bitmap image is not valid"},
    Damage{"TopDownRle", 0, 22, {0xF9, 0xFF, 0xFF, 0xFF, 1, 0, 8, 0, 1}, "Bitmap image is not valid"},
    Damage{"EndsInFileHeader", 9, 0, {}, "Stream read error"},
    Damage{"EndsInInfoHeader", 30, 0, {}, "Stream read error"},
    Damage{"EndsInColourTable", 80, 0, {}, "Stream read error"},
    Damage{"EndsInPixels", 150, 0, {}, "Stream read error"},
    Damage{"HugeSides", 0, 18, {0, 0, 0, 0x10, 0, 0, 0, 0x10},
           "The picture is too large (268435456 x 268435456 pixels; at most 16384 x 16384 can be shown)"},
    // 10000 x 10000 at 8 bits: 96 MB held and 382 MB shown fit; at 32 bits they do not.
    Damage{"SidesWithinTheLimitButPixelsBeyondThePageBudget", 0, 18, {0x10, 0x27, 0, 0, 0x10, 0x27, 0, 0, 1, 0, 32},
           "The picture needs more memory than a page may take (10000 x 10000 pixels, 763 MB; at most 512 MB)"},
    Damage{"SidesWithinTheLimitAndTheBudgetButNoPixels", 0, 18, {0x10, 0x27, 0, 0, 0x10, 0x27, 0, 0}, "Stream read error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpRead, AbsurdColourCountReadsOnlyWhatTheDepthCanIndex)
{
    HeldFormat f;
    f.bitsPerPixel = 1;
    f.colorTable = {kBlack, kWhite};
    Bytes file = encodeBmp(patterned(8, 2, f));
    // The count of colours becomes 0x7FFFFFFF, over two thousand million, while one bit can index
    // two.
    file[46] = 0xFF; file[47] = 0xFF; file[48] = 0xFF; file[49] = 0x7F;
    const Bitmap page = readBmp(MemorySource(file));
    EXPECT_EQ(page.format().colorTable.size(), 2u);
}

TEST(BmpRead, WhatCannotBeOpenedGivesTheSystemReasonAndAFifoNeverBlocks)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder.bmp");
    // Opening a FIFO for reading normally waits until someone opens it for writing, so the guard
    // is asked after the loop whether that happened. Being declared after dir, it is destroyed
    // before it.
    FifoGuard fifo(dir / "fifo.bmp");
    struct Case { std::string path; const char* reason; };
    const Case cases[] = {
        {"/nonexistent-folder/cat.bmp", "No such file or directory"},
        {(dir / "folder.bmp").string(), "Is a directory"},
        {(dir / "fifo.bmp").string(), "Invalid argument"},
    };
    for (const Case& c : cases) {
        try {
            readBmpFile(c.path);
            FAIL() << c.path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + c.path + "\". " + c.reason);
        }
    }
    EXPECT_FALSE(fifo.hadToRelease()) << "the open waited for a writer";
}

} // namespace
