// Page files made to hurt the program that shows them: each is refused with a reason,
// or shown, within the memory a page may take, also where the system has no more
// memory to give than that. The book command reads them as the window does.
#include "support/program_command.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace testing_support;

namespace {

void put16(Bytes& b, std::uint32_t v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); }
void put32(Bytes& b, std::uint32_t v) { put16(b, v & 0xFFFF); put16(b, v >> 16); }

// A BMP of the size and depth given whose RLE codes are `codes`.
Bytes rleBmp(int width, int height, int bitsPerPixel, const Bytes& codes)
{
    const std::uint32_t table = 4u << bitsPerPixel, pixelsAt = 14 + 40 + table;
    Bytes b{'B', 'M'};
    put32(b, pixelsAt + std::uint32_t(codes.size()));
    put32(b, 0);
    put32(b, pixelsAt);
    put32(b, 40);
    put32(b, std::uint32_t(width));
    put32(b, std::uint32_t(height));
    put16(b, 1);
    put16(b, std::uint32_t(bitsPerPixel));
    put32(b, bitsPerPixel == 8 ? 1 : 2);
    put32(b, std::uint32_t(codes.size()));
    for (int i = 0; i < 4; ++i)
        put32(b, 0);
    b.insert(b.end(), table, 0xFF); // white
    b.insert(b.end(), codes.begin(), codes.end());
    return b;
}

Bytes endOfLines(int count)
{
    Bytes codes;
    for (int i = 0; i < count; ++i)
        codes.insert(codes.end(), {0, 0});
    codes.insert(codes.end(), {0, 1});
    return codes;
}

// A small real JPEG whose frame header may be made to say another size.
Bytes jpeg(int claimedWidth = 0, int claimedHeight = 0)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    Bytes b(data.begin(), data.end());
    for (std::size_t i = 2; claimedWidth && i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) { // the frame: length, precision, height, width
            b[i + 5] = std::uint8_t(claimedHeight >> 8), b[i + 6] = std::uint8_t(claimedHeight);
            b[i + 7] = std::uint8_t(claimedWidth >> 8), b[i + 8] = std::uint8_t(claimedWidth);
            break;
        }
    return b;
}

// A placeable metafile whose header and first record claim all the objects and
// polygons their fields can count, with nothing behind them.
Bytes metafileOfHugeCounts()
{
    Bytes b;
    const std::uint16_t head[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 200, 100, 96, 0, 0};
    std::uint16_t checksum = 0;
    for (std::uint16_t w : head)
        put16(b, w), checksum ^= w;
    put16(b, checksum);
    put16(b, 1); put16(b, 9); put16(b, 0x300);
    put32(b, 0xFFFFFFFF); put16(b, 0xFFFF); put32(b, 0xFFFFFFFF); put16(b, 0);
    put32(b, 0xFFFFFFFF); put16(b, 0x0538); put16(b, 0xFFFF); // a poly-polygon of 65535 polygons
    put32(b, 3); put16(b, 0);
    return b;
}

struct Hostile {
    const char* name;
    const char* file;
    Bytes bytes;
    std::uint64_t sparseSize; // 0: as written; else made this long, the rest a hole
    const char* refusal;      // the reason given; null: the page is shown
};

class HostilePages : public ProgramCommand {};

TEST_F(HostilePages, AreRefusedOrShownWithinTheirMemoryAndNeverCrashTheProgram)
{
    const std::uint64_t kGiB = std::uint64_t(1) << 30;
    const Hostile cases[] = {
        {"RLE4 of 16384 x 16384, all end-of-line codes", "rle4.bmp", rleBmp(16384, 16384, 4, endOfLines(4150)), 0,
         "needs more memory than a page may take"},
        {"RLE8 of 8000 x 8000 in 8 KB of codes", "rle8.bmp", rleBmp(8000, 8000, 8, endOfLines(4000)), 0,
         "Stream read error"},
        {"RLE8 in budget, codes a sparse 6 GB of end-of-lines", "rle8-long.bmp", rleBmp(4000, 4000, 8, {}), 6 * kGiB,
         nullptr},
        {"JPEG of 6 GB, a small picture and then a hole", "sparse.jpg", jpeg(), 6 * kGiB, nullptr},
        {"JPEG of 6 GB whose header says 16000 x 16000", "huge.jpg", jpeg(16000, 16000), 6 * kGiB,
         "needs more memory than a page may take"},
        {"icon of 6 GB", "huge.ico", {0, 0, 1, 0, 1, 0}, 6 * kGiB, "too large for a picture of its kind"},
        {"metafile of 6 GB", "huge.emf", {1, 0, 0, 0}, 6 * kGiB, "too large for a picture of its kind"},
        {"metafile with huge record counts", "counts.wmf", metafileOfHugeCounts(), 0, "Metafile is not valid"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path() / "Images" / c.file).string();
        writeFile(path, c.bytes);
        if (c.sparseSize) {
            ASSERT_EQ(::truncate(path.c_str(), off_t(c.sparseSize)), 0);
        }
        // Address space for the program and its libraries and one page's budget, and
        // no more: what it asks for beyond that it does not get.
        const CommandOutcome r = run({"--book", "book.pdf", QString::fromStdString(path)}, [] {
#if !defined(__SANITIZE_ADDRESS__) // its shadow memory needs terabytes of address space
            const rlimit limit{std::uint64_t(1500) << 20, std::uint64_t(1500) << 20};
            ::setrlimit(RLIMIT_AS, &limit);
#endif
        });
        if (c.refusal) {
            EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.refusal))) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(folder() + "/book.pdf"));
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
        QFile::remove(folder() + "/book.pdf");
        QFile::remove(QString::fromStdString(path));
    }
}

} // namespace
