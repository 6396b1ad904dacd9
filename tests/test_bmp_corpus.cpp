/*
 * Runs a corpus of BMP files from disk through readBmpFile and judges each by the class its
 * manifest gives it. Pages that load are turned into a QImage and compared with reference pictures
 * within a small tolerance; refusals must arrive as Error. A second test encodes chosen files
 * again and compares them with their raw bytes.
 */
#include "raster/bmp_codec.h"
#include "raster/error.h"
#include "support/corpus.h"

#include <QImage>
#include <fstream>
#include <set>
#include <gtest/gtest.h>

using namespace raster;
using namespace testing_support;

namespace {

QImage toImage(const Bitmap& page)
{
    QImage image(page.width(), page.height(), QImage::Format_ARGB32);
    // The stride is passed in pixels, hence the division of Qt's byte count by the four bytes of
    // an ARGB32 pixel.
    page.toArgb32({0, 0, page.width(), page.height()}, reinterpret_cast<std::uint32_t*>(image.bits()),
                  std::size_t(image.bytesPerLine()) / 4);
    return image;
}

// Which of the listed references the decode matches, or -1. Scaled channels of odd
// widths (16-bit files, wide masks) may round one level either way.
int matchingReference(const std::filesystem::path& dir, const QImage& decoded, const std::string& references, int tolerance)
{
    const std::vector<std::string> refs = alternatives(references);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const QImage ref(QString::fromStdString((dir / refs[i]).string()));
        // The tolerance is inclusive and bounds the largest difference, so a single pixel too far
        // off rejects a reference; the first that fits wins.
        const Difference d = compareImages(decoded, ref);
        if (d.sameSize && d.largest <= tolerance)
            return int(i);
    }
    return -1;
}

TEST(BmpCorpus, EveryFileLoadsAsItsReferenceOrIsRefusedCleanly)
{
    const std::filesystem::path corpus = corpusDir();
    const std::filesystem::path dir = corpus / "bmpsuite";
    int good = 0, loadedQuestionable = 0, refused = 0;
    for (const ManifestRow& row : readManifest(dir / "MANIFEST.tsv")) {
        const std::string file = row.at("file"), cls = row.at("class");
        SCOPED_TRACE(file);
        // Chosen by file name: g/rgb16-565.bmp gets 1, while g/rgb32bfdef.bmp has no "32-" in it
        // and must match exactly.
        const int tolerance = file.find("16") != std::string::npos || file.find("32-") != std::string::npos ? 1 : 0;
        try {
            const Bitmap page = readBmpFile((dir / file).string());
            if (cls == "good") {
                EXPECT_GE(matchingReference(dir, toImage(page), row.at("reference"), tolerance), 0) << "pixels differ";
                // Counts good files that load, even if their pixels differ, since the check above
                // does not stop the test.
                ++good;
            } else if (cls == "questionable") {
                ++loadedQuestionable;
                // A questionable file may be refused. If it loads, its pixels are judged only when
                // it has a reference and is not excluded by name, with a fixed tolerance of 2.
                if (row.at("reference") != "-" && file.find("rgba") == std::string::npos && file.find("fake") == std::string::npos
                    && file != "q/rgb24prof2.bmp") { // colour profiles are not applied
                    EXPECT_GE(matchingReference(dir, toImage(page), row.at("reference"), 2), 0) << "loaded, but wrong";
                }
            } else {
                // Bad files with intact pixel data may load; the rest must not.
                static const std::set<std::string> intact = {"b/baddens1.bmp", "b/baddens2.bmp", "b/badbitssize.bmp",
                    "b/badfilesize.bmp", "b/pal8badindex.bmp", "b/rgb16-880.bmp", "b/badrle.bmp", "b/badrlebis.bmp",
                    "b/badrleter.bmp", "b/badrle4.bmp", "b/badrle4bis.bmp", "b/badrle4ter.bmp"};
                EXPECT_TRUE(intact.count(file)) << "a bad file loaded";
            }
        } catch (const Error& e) {
            // Only Error is caught, so another exception type fails the test.
            EXPECT_NE(cls, "good") << e.what();
            EXPECT_FALSE(std::string(e.what()).empty());
            ++refused;
        }
    }
    // Guards against a short or empty manifest, with which the loop would pass without checking
    // much. The other two counts are only printed.
    EXPECT_EQ(good, 27);
    std::printf("bmpsuite: %d good loaded, %d questionable loaded, %d refused\n", good, loadedQuestionable, refused);
}

// The files from plain writers come back byte for byte when saved uncoloured.
TEST(BmpCorpus, PlainFilesSaveByteForByte)
{
    const std::filesystem::path corpus = corpusDir();
    for (const char* file : {"g/pal1.bmp", "g/pal4.bmp", "g/pal8.bmp", "g/rgb24.bmp", "g/rgb16-565.bmp",
                             "g/rgb32bfdef.bmp", "g/pal8topdown.bmp", "g/pal8os2.bmp", "g/pal4rle.bmp", "g/pal8rle.bmp"}) {
        SCOPED_TRACE(file);
        const auto path = corpus / "bmpsuite" / file;
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> original((std::istreambuf_iterator<char>(in)), {});
        // Compares whole files, so a header field, table entry or compressed code that reading
        // failed to keep shows up here even if the pixels are right.
        EXPECT_EQ(encodeBmp(readBmpFile(path.string())), original);
    }
}

} // namespace
