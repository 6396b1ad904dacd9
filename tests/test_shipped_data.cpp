// What the program ships in data/: pages a child can colour, the twenty voices, the
// about text.
#include "assets/assets.h"
#include "help/readme_text.h"
#include "main/layout.h"
#include "pages/page.h"
#include "raster/fill.h"
#include "support/bytes.h"
#include "support/wav.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

const std::filesystem::path kData = PIMBOLA_DATA_DIR;

struct Areas {
    int closed = 0;     // areas that a fill from inside never leaves
    int open = 0;       // areas that reach the page's border: the background
    int smallest = 0;   // pixels in the smallest closed area
};

// Fills every area that is not outline with its own colour and sorts them.
Areas areasOf(raster::Bitmap page)
{
    page.convertTo24Bits();
    Areas a;
    a.smallest = page.width() * page.height();
    std::uint32_t next = 1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) != raster::kWhite)
                continue;
            const raster::TColor mark = raster::TColor(0x100000 + next++);
            const raster::Rect r = raster::surfaceFill(page, x, y, raster::kWhite, mark);
            const bool touchesBorder = r.left == 0 || r.top == 0 || r.right == page.width() || r.bottom == page.height();
            if (touchesBorder) {
                ++a.open;
                continue;
            }
            ++a.closed;
            int size = 0;
            for (int yy = r.top; yy < r.bottom; ++yy)
                for (int xx = r.left; xx < r.right; ++xx)
                    size += page.pixel(xx, yy) == mark;
            a.smallest = std::min(a.smallest, size);
        }
    return a;
}

TEST(ShippedPages, AreBitmapsWithClosedAreasLargeEnoughForSmallHands)
{
    struct Expected { const char* file; int closed; int open; };
    // The counts guard the drawings: an outline that opens changes them.
    const Expected pages[] = {
        {"01 house.bmp", 16, 2}, {"02 cat.bmp", 7, 1},    {"03 fish.bmp", 8, 3},     {"04 flower.bmp", 10, 2},
        {"05 car.bmp", 9, 2},    {"06 butterfly.bmp", 11, 1}, {"07 rocket.bmp", 14, 1}, {"08 snowman.bmp", 9, 2},
        {"09 teddy bear.bmp", 12, 1}, {"10 boat.bmp", 9, 2},
        {"11 dog.bmp", 11, 2}, {"12 hare.bmp", 10, 2}, {"13 owl.bmp", 19, 1},
        {"14 turtle.bmp", 10, 2}, {"15 duck.bmp", 7, 2}, {"16 train.bmp", 17, 2},
        {"17 plane.bmp", 9, 1}, {"18 truck.bmp", 11, 2}, {"19 apple tree.bmp", 9, 2},
        {"20 mushrooms.bmp", 13, 2}, {"21 rainbow.bmp", 7, 2}, {"22 spring.bmp", 7, 2},
        {"23 summer.bmp", 11, 3}, {"24 autumn.bmp", 10, 2}, {"25 winter.bmp", 11, 2},
        {"26 letter A - watermelon.bmp", 4, 1}, {"29 letter G - mushroom.bmp", 6, 1}, {"37 letter K - whale.bmp", 2, 1},
        {"39 letter M - ball.bmp", 7, 1}, {"44 letter S - sun.bmp", 2, 1}, {"58 letter Ya - apple.bmp", 4, 1},
    };
    std::set<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(kData / "Images"))
        listed.insert(entry.path().filename().string());
    EXPECT_EQ(listed.size(), std::size(pages));
    bool some24 = false, someSmaller = false;
    for (const Expected& e : pages) {
        SCOPED_TRACE(e.file);
        auto page = pages::loadPage((kData / "Images" / e.file).string());
        ASSERT_EQ(page->kind(), pages::PageKind::Bitmap);
        const raster::Bitmap& bm = page->bitmap();
        EXPECT_LE(bm.width(), 700);
        EXPECT_LE(bm.height(), 700);
        some24 |= bm.format().bitsPerPixel == 24;
        someSmaller |= bm.format().bitsPerPixel <= 8;
        for (int y = 0; y < bm.height(); ++y)
            for (int x = 0; x < bm.width(); ++x) {
                const raster::TColor c = bm.pixel(x, y);
                ASSERT_TRUE(c == raster::kBlack || c == raster::kWhite) << "no anti-aliasing: " << x << "," << y;
            }
        const Areas a = areasOf(bm);
        EXPECT_EQ(a.closed, e.closed);
        EXPECT_EQ(a.open, e.open);
        EXPECT_GE(a.smallest, 150) << "every area big enough to hit";
    }
    EXPECT_TRUE(some24);
    EXPECT_TRUE(someSmaller);
}

TEST(ShippedVoices, TwentyShortSpokenNamesOneForEverySwatch)
{
    std::set<std::string> expected, present;
    for (const layout::Swatch& s : layout::kSwatches)
        expected.insert(std::string(s.hint) + ".wav");
    for (const auto& entry : std::filesystem::directory_iterator(kData / "Voices"))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const auto info = testing_support::readWav(testing_support::readFile(kData / "Voices" / name));
        ASSERT_TRUE(info.has_value()) << "a PCM WAV file";
        EXPECT_LT(info->seconds, 1.5);
        EXPECT_GT(info->seconds, 0.3);
        EXPECT_GT(info->peak, 8000) << "not silent";
    }
}

TEST(ShippedAboutText, IsUtf8TextForParentsAsTheAboutWindowShowsIt)
{
    const testing_support::Bytes bytes = testing_support::readFile(kData / "readme.txt");
    const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString strict = utf8.decode(raw);
    ASSERT_FALSE(utf8.hasError()) << "not UTF-8: the window would read it as Windows-1251";
    const QString shown = readmeText(raw);
    EXPECT_EQ(shown, QString(strict).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_FALSE(shown.startsWith(QChar(0xFEFF))) << "a byte-order mark would show";
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Pimbola"))) << "it names the program first";
    // It tells parents about the folders the program reads.
    for (const char* word : {"Images", "Save"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(word))) << word;
    EXPECT_GT(shown.count(u'\n'), 10);
    EXPECT_TRUE(std::filesystem::is_directory(kData / "Save"));
}

} // namespace

// A swatch click reads the paint colour from the pixel under the cursor: the field
// gives the swatch's colour, the frame (1, 1, 1), so both must be where they belong.
TEST(BuiltInPictures, ASwatchIsItsColourInsideAFrame)
{
    const raster::TColor colour = raster::rgb(200, 100, 50);
    const std::unique_ptr<pages::Page> swatch = assets::swatchPicture(colour);
    raster::Bitmap& bm = swatch->bitmap();
    ASSERT_EQ(bm.width(), 70);
    ASSERT_EQ(bm.height(), 70);
    int wrong = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x) {
            const bool field = x >= 3 && x <= 65 && y >= 2 && y <= 66;
            wrong += bm.pixel(x, y) != (field ? colour : raster::rgb(1, 1, 1));
        }
    EXPECT_EQ(wrong, 0);
}
