/*
 * Checks how picture files become pages, from the choice of kind by file name to loading,
 * colouring, centring and saving. The small tests build their files in a temporary folder or take
 * single ones from the corpus. The two corpus tests walk a manifest, load each listed file and let
 * its class decide what must happen: good files have to load, bad ones have to be refused. Loaded
 * pictures are then compared with reference pictures where these exist. Refusals are checked by
 * their exact text or its beginning, so rewording an error breaks tests here.
 */
#include "pages/colouring.h"
#include "pages/page.h"
#include "raster/bmp_codec.h"
#include "raster/error.h"
#include "support/bytes.h"
#include "support/corpus.h"
#include "support/errors.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(PageKinds, ChosenByTheLastExtensionIgnoringCase)
{
    // The kind is compared only where known is true, so the refused names leave it empty. Their
    // dots are traps: one has a known extension before the last, another has it in the folder's
    // name.
    struct Case { const char* name; bool known; pages::PageKind kind; };
    for (const Case& c : {Case{"CAT.BMP", true, pages::PageKind::Bitmap}, Case{"dog.Jpg", true, pages::PageKind::Jpeg},
                          Case{"a.jpeg", true, pages::PageKind::Jpeg}, Case{"i.ICO", true, pages::PageKind::Icon},
                          Case{"x.wmf", true, pages::PageKind::Metafile}, Case{"x.Emf", true, pages::PageKind::Metafile},
                          Case{"cat.bmp.txt", false, {}}, Case{"notes", false, {}}, Case{"dir.bmp/notes", false, {}}}) {
        pages::PageKind kind{};
        EXPECT_EQ(pages::pageKindFor(c.name, kind), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(kind, c.kind) << c.name;
        }
    }
}

TEST(PageKinds, UnknownExtensionsAreNamedAsWritten)
{
    TempDir dir;
    writeFile(dir / "notes.TXT", {'h', 'i'});
    writeFile(dir / "README", {'h', 'i'});
    EXPECT_EQ(errorOf([&] { pages::loadPage((dir / "notes.TXT").string()); }), "Unknown picture file extension (.TXT)");
    // A name without a dot is reported with a lone dot, and the case of .TXT above is kept.
    EXPECT_EQ(errorOf([&] { pages::loadPage((dir / "README").string()); }), "Unknown picture file extension (.)");
}

TEST(PageColouring, OnlyBitmapPagesCanBeColoured)
{
    const std::filesystem::path corpus = corpusDir();
    for (const char* file : {"jpeg/good/testorig.jpg", "icons/good/hopper.ico"}) {
        auto page = pages::loadPage((corpus / file).string());
        // QImage shares its pixels until one side is written to, so this holds the picture as it
        // was before the click.
        const QImage before = page->image();
        EXPECT_EQ(errorOf([&] { pages::paintArea(*page, 5, 5, raster::rgb(254, 1, 1)); }),
                  "Can only modify an image if it contains a bitmap");
        EXPECT_EQ(page->image(), before);
    }
}

// The page is 4 by 2, all white but for one black pixel at (2, 0). The fill from (0, 0) cannot
// pass along the top row, so it reaches (3, 1) by way of the bottom one.
TEST(PageColouring, ClicksOnOutlinesAndOutsideChangeNothingAndTheViewFollowsAFill)
{
    TempDir dir;
    raster::Bitmap bm(4, 2, raster::HeldFormat{});
    std::fill(bm.data().begin(), bm.data().end(), std::uint8_t(0xFF));
    // Three bytes a pixel: x = 2 starts at byte 6 of the row.
    std::fill_n(bm.row(0) + 6, 3, std::uint8_t(0)); // (2, 0) is outline black
    raster::writeBmpFile(bm, (dir / "p.bmp").string());
    auto page = pages::loadPage((dir / "p.bmp").string());
    const raster::TColor red = raster::rgb(254, 1, 1);
    // Black is an outline, x = 4 is one past the last column and x = -1 one before the first. An
    // empty result means that nothing was painted.
    EXPECT_TRUE(pages::paintArea(*page, 2, 0, red).empty());
    EXPECT_TRUE(pages::paintArea(*page, 4, 0, red).empty());
    EXPECT_TRUE(pages::paintArea(*page, -1, 0, red).empty());
    EXPECT_FALSE(pages::paintArea(*page, 0, 0, red).empty());
    EXPECT_EQ(page->image().pixel(3, 1), qRgb(254, 1, 1));
    EXPECT_EQ(page->image().pixel(2, 0), qRgb(0, 0, 0));
}

TEST(PageOrigin, CentresWithTheOddPixelOnTheFarSide)
{
    struct Case { int page, origin; };
    // Half the space left over, cut towards zero: 697 leaves 3, so 1 before and 2 after; 703 is 3
    // too wide, so -1, with 2 cut off at the far side.
    for (const Case& c : {Case{700, 0}, Case{697, 1}, Case{703, -1}, Case{800, -50}, Case{300, 200}, Case{1, 349}, Case{0, 350}}) {
        EXPECT_EQ(pages::pageOrigin({700, 700}, {c.page, c.page}), QPoint(c.origin, c.origin)) << c.page;
    }
}

TEST(PageSave, JpegAndIconPagesSaveTheirOwnBytesUnderAnyName)
{
    const std::filesystem::path corpus = corpusDir();
    TempDir dir;
    for (const char* file : {"jpeg/good/testorig.jpg", "icons/good/pillow.ico"}) {
        auto page = pages::loadPage((corpus / file).string());
        // The .bmp name must not lead to a conversion: the bytes have to be those of the JPEG or
        // icon.
        page->save((dir / "copy.bmp").string());
        EXPECT_EQ(readFile(dir / "copy.bmp"), readFile(corpus / file)) << file;
        // Onto the file it was read from, which the page keeps open rather than a copy.
        const std::filesystem::path own = dir / std::filesystem::path(file).filename();
        // Works on a copy in the temporary folder, so that the corpus is not written to.
        std::filesystem::copy_file(corpus / file, own);
        // The page lives until the end of this statement: its file is still open while save writes
        // to it, and closed before the bytes are compared.
        pages::loadPage(own.string())->save(own.string());
        EXPECT_EQ(readFile(own), readFile(corpus / file)) << file;
    }
}

// JPEG: good files match djpeg's decode; questionable ones load or are refused with
// libjpeg's code; bad ones are refused.
TEST(JpegCorpus, DecodesLikeLibjpegAndRefusesBadFiles)
{
    const std::filesystem::path corpus = corpusDir();
    const std::filesystem::path dir = corpus / "jpeg";
    for (const ManifestRow& row : readManifest(dir / "MANIFEST.tsv")) {
        const std::string file = row.at("file"), cls = row.at("class");
        SCOPED_TRACE(file);
        auto [page, error] = tryLoad((dir / file).string());
        // Progressive testimgp holds testimgint's coefficients, so shares its decode.
        std::string stem = std::filesystem::path(file).stem().string();
        if (stem == "testimgp")
            stem = "testimgint";
        // A reference is a .ppm or else a .pgm; the second may be missing too, which is checked
        // before comparing.
        const std::filesystem::path ref = std::filesystem::exists(dir / "ref" / (stem + ".ppm"))
            ? dir / "ref" / (stem + ".ppm") : dir / "ref" / (stem + ".pgm");
        if (cls == "good") {
            ASSERT_TRUE(page) << error;
        }
        if (page && std::filesystem::exists(ref)) {
            const Difference d = compareImages(page->image(), QImage(QString::fromStdString(ref.string())));
            EXPECT_TRUE(d.sameSize);
            // No tolerance: each pixel must equal the reference.
            EXPECT_EQ(d.largest, 0);
        } else if (cls == "bad") {
            EXPECT_FALSE(page) << "a bad file loaded";
            EXPECT_FALSE(error.empty());
        }
        // Good files without a page have already ended the test, so this is for the classes
        // between good and bad. rfind from position 0 tests for a prefix.
        if (!page && cls != "bad") {
            EXPECT_TRUE(error.rfind("JPEG error #", 0) == 0) << error;
        }
    }
    // The loop accepts any error text for a bad file; these two are held to their exact codes.
    EXPECT_EQ(errorOf([&] { pages::loadPage((dir / "bad/not-a-jpeg.jpg").string()); }), "JPEG error #53");
    EXPECT_EQ(errorOf([&] { pages::loadPage((dir / "bad/empty.jpg").string()); }), "JPEG error #42");
}

TEST(IconCorpus, ShowsTheLargestDeepestEntryWithItsTransparency)
{
    const std::filesystem::path corpus = corpusDir();
    const std::filesystem::path dir = corpus / "icons";
    for (const ManifestRow& row : readManifest(dir / "MANIFEST.tsv")) {
        const std::string file = row.at("file"), cls = row.at("class");
        SCOPED_TRACE(file);
        auto [page, error] = tryLoad((dir / file).string());
        if (cls == "bad") {
            EXPECT_FALSE(page) << "a bad icon loaded";
            if (!page) {
                EXPECT_EQ(error, "Icon image is not valid");
            }
            continue;
        }
        if (cls == "good") {
            ASSERT_TRUE(page) << error;
        }
        // A file that is neither good nor bad may be refused, and then there is nothing to
        // compare.
        if (!page)
            continue;
        // References are named <file>.<entry>.png; ours must match one entry of its size.
        const std::string name = std::filesystem::path(file).stem().string();
        bool matched = false;
        // Tries entries 0 to 7, passing over numbers without a reference, and stops at the first
        // that matches.
        for (int entry = 0; entry < 8 && !matched; ++entry) {
            const auto ref = dir / "ref" / (name + "." + std::to_string(entry) + ".png");
            if (!std::filesystem::exists(ref))
                continue;
            const Difference d = compareImages(page->image(), QImage(QString::fromStdString(ref.string())));
            // Colours may be one level off, but transparency has to agree everywhere.
            matched = d.sameSize && d.largest <= 1 && d.alphaMismatches == 0;
        }
        EXPECT_TRUE(matched) << "no reference entry matches";
    }
    // The loop is content with whichever entry matches, so the choice of the largest is pinned
    // here.
    const QImage multi = pages::loadPage((dir / "good/own-multi.ico").string())->image();
    EXPECT_EQ(multi.size(), QSize(256, 256));
}

} // namespace
