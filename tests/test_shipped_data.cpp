// What the program ships in data/: pages a child can colour, the twenty voices, the
// about text.
#include "assets/assets.h"
#include "controls/file_list.h"
#include "help/readme_text.h"
#include "main/layout.h"
#include "pages/page.h"
#include "raster/fill.h"
#include "support/ascii_page.h"
#include "support/bytes.h"
#include "support/wav.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <vector>

namespace {

const std::filesystem::path kData = PIMBOLA_DATA_DIR;

// The smallest area a child's click can be expected to hit: about 12 × 12 pixels.
constexpr int kSmallestArea = 150;
// A solid black detail (a pupil, a nose) may hold a gleam smaller than that: the ink
// around such a crumb is a blob that fits in this square, apart from every outline.
constexpr int kDetailSide = 40;

// A page as ink and paper, read once.
struct Sheet {
    int w = 0, h = 0;
    std::vector<std::uint8_t> ink;
    int otherColours = 0; // pixels neither pure black nor pure white

    explicit Sheet(const raster::Bitmap& page) : w(page.width()), h(page.height()), ink(std::size_t(w) * std::size_t(h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const raster::TColor c = page.pixel(x, y);
                ink[index(x, y)] = c != raster::kWhite;
                otherColours += c != raster::kWhite && c != raster::kBlack;
            }
    }
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(w) + std::size_t(x); }
};

struct Areas {
    int closed = 0;                     // areas that a fill from inside never leaves
    int open = 0;                       // areas that reach the page's border: the background
    std::vector<raster::Rect> tooSmall; // closed areas below the smallest, not inside a detail
};

// The white areas of a page, as the fill spreads: through the four neighbours. Ink
// holds together through all eight.
Areas areasOf(const Sheet& sheet, int smallest, int detailSide)
{
    constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int w = sheet.w, h = sheet.h;
    std::vector<int> seen(sheet.ink.size(), 0);
    int label = 0;
    std::vector<std::pair<int, int>> todo;
    // Marks the area (or the ink) that (sx, sy) belongs to; its box, and its size.
    auto grow = [&](int sx, int sy, int steps, int& size) {
        const std::uint8_t kind = sheet.ink[sheet.index(sx, sy)];
        raster::Rect box{sx, sy, sx + 1, sy + 1};
        seen[sheet.index(sx, sy)] = ++label;
        todo.assign(1, {sx, sy});
        size = 0;
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            ++size;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
            for (int k = 0; k < steps; ++k) {
                const int nx = x + kSteps[k][0], ny = y + kSteps[k][1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const std::size_t i = sheet.index(nx, ny);
                if (sheet.ink[i] == kind && seen[i] != label) {
                    seen[i] = label;
                    todo.push_back({nx, ny});
                }
            }
        }
        return box;
    };
    Areas a;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = sheet.index(x, y);
            if (sheet.ink[i] || seen[i])
                continue; // ink, or paper of an area counted already
            int size = 0;
            const raster::Rect r = grow(x, y, 4, size);
            if (r.left == 0 || r.top == 0 || r.right == w || r.bottom == h) {
                ++a.open;
                continue;
            }
            ++a.closed;
            if (size >= smallest)
                continue;
            // The first pixel met is the area's top left: the ink on its left is part of
            // what encloses it.
            int inkSize = 0;
            const raster::Rect around = grow(x - 1, y, 8, inkSize);
            if (around.width() > detailSide || around.height() > detailSide)
                a.tooSmall.push_back(r);
        }
    return a;
}

// How the area rule reads a page: a crumb of paper trapped between outlines is too small;
// the same crumb inside a solid blob, a gleam in an eye, is part of the blob.
TEST(ShippedPages, AnAreaTooSmallToHitIsOneTrappedByOutlinesNotAGleamInASolidDetail)
{
    const raster::Bitmap page = testing_support::drawPage(
        "##############\n"
        "#............#\n"
        "####.........#\n"
        "#..#...###...#\n"
        "####...#.#...#\n"
        "#......###...#\n"
        "#............#\n"
        "#####........#\n"
        "#....#.......#\n"
        "#....#.......#\n"
        "##############\n");
    // With a smallest area of 6 pixels: the 2-pixel pocket at the left edge is trapped;
    // the 1-pixel gleam in the 3 × 3 blob is not; the 8-pixel corner is big enough, and
    // apart from the middle, which it touches only at a corner.
    const Sheet sheet(page);
    const Areas a = areasOf(sheet, 6, 3);
    EXPECT_EQ(a.closed, 4);
    EXPECT_EQ(a.open, 0);
    ASSERT_EQ(a.tooSmall.size(), 1u);
    EXPECT_EQ(a.tooSmall[0], (raster::Rect{1, 3, 3, 4}));
    // A blob wider than a detail is an outline: its crumb counts as well.
    EXPECT_EQ(areasOf(sheet, 6, 2).tooSmall.size(), 2u);
}

// The page list's names, in the order the program shows them.
std::vector<std::string> pageList()
{
    FileList list;
    list.setDirectory(QString::fromStdString((kData / "Images").string()));
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.push_back(list.item(i).toStdString());
    return names;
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
        // The alphabet: the letters' own areas count too.
        {"26 letter A - watermelon.bmp", 6, 1}, {"27 letter B - drum.bmp", 19, 1},
        {"28 letter V - grapes.bmp", 25, 1}, {"29 letter G - mushroom.bmp", 7, 1},
        {"30 letter D - dolphin.bmp", 11, 1}, {"31 letter Ye - raccoon.bmp", 13, 1},
        {"32 letter Yo - hedgehog.bmp", 15, 1}, {"33 letter Zh - giraffe.bmp", 18, 1},
        {"34 letter Z - star.bmp", 6, 1}, {"35 letter I - turkey.bmp", 21, 1},
        {"36 letter Short I - yoghurt.bmp", 10, 1}, {"37 letter K - whale.bmp", 3, 1},
        {"38 letter L - lion.bmp", 23, 1}, {"39 letter M - ball.bmp", 8, 1},
        {"40 letter N - roly-poly doll.bmp", 20, 1}, {"41 letter O - octopus.bmp", 20, 1},
        {"42 letter P - ring pyramid.bmp", 10, 1}, {"43 letter R - robot.bmp", 29, 1},
        {"44 letter S - sun.bmp", 3, 1}, {"45 letter T - cake.bmp", 23, 1},
        {"46 letter U - snail.bmp", 4, 1}, {"47 letter F - flamingo.bmp", 10, 1},
        {"48 letter Kh - hamster.bmp", 15, 1}, {"49 letter Ts - chick.bmp", 7, 1},
        {"50 letter Ch - teapot.bmp", 14, 1}, {"51 letter Sh - balloons.bmp", 5, 1},
        {"52 letter Shch - puppy.bmp", 11, 1}, {"53 letter Hard sign - apple core.bmp", 13, 1},
        {"54 letter Y - cheese.bmp", 19, 1}, {"55 letter Soft sign - goose.bmp", 13, 1},
        {"56 letter E - excavator.bmp", 13, 1}, {"57 letter Yu - spinning top.bmp", 10, 1},
        {"58 letter Ya - apple.bmp", 6, 1},
    };
    std::vector<std::string> listed = pageList(), expected;
    for (const Expected& e : pages)
        expected.push_back(e.file);
    EXPECT_EQ(listed, expected) << "every page, in this order in the page list";
    bool some24 = false;
    for (const Expected& e : pages) {
        SCOPED_TRACE(e.file);
        auto page = pages::loadPage((kData / "Images" / e.file).string());
        ASSERT_EQ(page->kind(), pages::PageKind::Bitmap);
        const raster::Bitmap& bm = page->bitmap();
        EXPECT_LE(bm.width(), 700);
        EXPECT_LE(bm.height(), 700);
        // Compact pages, but the first one, which is kept at 24 bits: the format every
        // coloured page is held in.
        const int bits = bm.format().bitsPerPixel;
        if (std::string(e.file) == "01 house.bmp")
            some24 = bits == 24;
        else
            EXPECT_TRUE(bits == 1 || bits == 8) << bits << " bits a pixel";
        const Sheet sheet(bm);
        EXPECT_EQ(sheet.otherColours, 0) << "pure black and white, no anti-aliasing";
        const Areas a = areasOf(sheet, kSmallestArea, kDetailSide);
        EXPECT_EQ(a.closed, e.closed);
        EXPECT_EQ(a.open, e.open);
        for (const raster::Rect& r : a.tooSmall)
            ADD_FAILURE() << "an area too small to hit at " << r.left << "," << r.top << ", " << r.width() << " × "
                          << r.height();
    }
    EXPECT_TRUE(some24);
}

TEST(ShippedPages, HaveOnePageForEachLetterInTheOrderOfTheAlphabet)
{
    // The names the letters' pages are filed under, from А to Я.
    const std::string alphabet = "A, B, V, G, D, Ye, Yo, Zh, Z, I, Short I, K, L, M, N, O, " // А … О
                                 "P, R, S, T, U, F, Kh, Ts, Ch, Sh, Shch, Hard sign, Y, Soft sign, E, Yu, Ya"; // П … Я
    const std::vector<std::string> list = pageList();
    const std::regex letterPage(R"(\d\d letter (.+) - .+\.bmp)");
    std::string found;
    std::size_t first = list.size(), count = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(list[i], m, letterPage))
            continue;
        first = std::min(first, i);
        ++count;
        found += (found.empty() ? "" : ", ") + m[1].str();
    }
    EXPECT_EQ(found, alphabet) << "every letter once, in the order of the alphabet, Ё after Е";
    EXPECT_EQ(first, 25u) << "the 25 other pages first";
    EXPECT_EQ(count, 33u);
    EXPECT_EQ(first + count, list.size()) << "the letters last, nothing between them";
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
    // It tells parents about the folders the program reads, how any picture becomes a
    // page, how pages get onto paper, and the child's full screen.
    for (const char* word : {"Images", "Save", "--add-page", "PDF", "Ctrl+P", "--book", "--full-screen"})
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
