/*
 * Runs surfaceFill on drawn pages, generated mazes and random pages, and compares the result with
 * a drawn answer, a pixel count or a plain breadth-first walk. The fill takes a seed point, the
 * colour expected there and the paint; it changes the connected pixels of exactly that colour and
 * returns the rectangle it changed. Drawn pages are compared as text, so pages held in different
 * formats can be set against each other. Formats matter because a page that cannot store the paint
 * exactly is converted to 24 bits, while one that can must keep its format.
 */
#include "raster/fill.h"
#include "support/ascii_page.h"
#include "support/mazes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

using namespace raster;
using testing_support::describePage;
using testing_support::drawPage;

namespace {

// Not pure red: 5 bits a channel cannot hold 254 exactly, and the 16-bit tests below need a paint
// that forces a conversion.
const TColor kRed = rgb(254, 1, 1);

// One row of the table: the page before, the seed point, the paint, and the page expected
// afterwards. Columns and rows of the drawings count from 0, so the seed 2, 2 is the third
// character of the third row.
struct FillCase {
    const char* name;
    const char* before;
    int x, y;
    TColor paint;
    const char* after;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// 32-bit pages show their colour in three bytes; the fourth is ignored, so the table
// gives it a different value in every pixel.
Bitmap drawPageIn(const char* art, int bitsPerPixel)
{
    HeldFormat f;
    f.bitsPerPixel = bitsPerPixel;
    f.masks = defaultMasks(bitsPerPixel);
    Bitmap page = drawPage(art, testing_support::defaultLegend(), f);
    // Side by side the fourth bytes differ by 7, one above the other by 13, modulo 256. A fill
    // that compared all four bytes would therefore stop at the first neighbour.
    if (bitsPerPixel == 32)
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.row(y)[4 * x + 3] = std::uint8_t(1 + 7 * x + 13 * y);
    return page;
}

// Every case at 24 and 32 bits; the wide ones run past the chunks the fill compares
// at once, and end inside, across and at the edge of them.
class FillTable : public ::testing::TestWithParam<std::tuple<FillCase, int>> {};

TEST_P(FillTable, FillsExactlyTheRegion)
{
    const auto& [c, bits] = GetParam();
    Bitmap page = drawPageIn(c.before, bits);
    // A seed outside the page has no pixel to read, so 0 is passed as its colour. The fill has to
    // notice the position by itself and change nothing.
    surfaceFill(page, c.x, c.y, page.contains(c.x, c.y) ? page.pixel(c.x, c.y) : 0, c.paint);
    // The expected page is drawn in the default format whatever the tested depth, which works
    // because only the descriptions are compared.
    EXPECT_EQ(describePage(page), describePage(drawPage(c.after)));
}

// Pixels that touch only at a corner are not connected. In the first case the seed at 2, 2 has
// outline pixels on its four sides that meet each other only diagonally, and the paint stays in
// that one pixel. Colours must match exactly as well: a shade or a near-black pixel stops a white
// fill just as the outline does, and can be filled as an area of its own when it is the seed.
INSTANTIATE_TEST_SUITE_P(Rules, FillTable, ::testing::Combine(::testing::Values(
    FillCase{"CornerTouchingOutlineHolds",
             R"(.....
                ..#..
                .#.#.
                ..#..
                .....)", 2, 2, kRed,
             R"(.....
                ..#..
                .#r#.
                ..#..
                .....)"},
    FillCase{"NearBlackFillsLikeAnyArea",
             R"(11#..
                11#..
                ###..)", 0, 0, kRed,
             R"(rr#..
                rr#..
                ###..)"},
    FillCase{"AntiAliasedShadesStay",
             R"(...s#
                ..s#.
                .s#..
                s#...)", 0, 0, kRed,
             R"(rrrs#
                rrs#.
                rs#..
                s#...)"},
    FillCase{"ClickOnAShadeFillsOnlyThatShade",
             R"(...s#
                ..s#.
                .ss#.
                s#...)", 2, 2, kRed,
             R"(...s#
                ..r#.
                .rr#.
                s#...)"},
    FillCase{"SameColourChangesNothing",
             R"(..#
                .#.)", 0, 0, kWhite,
             R"(..#
                .#.)"},
    FillCase{"OutlineSeedFillsTheOutlineOnly",
             R"(.#.
                ###
                .#.)", 1, 1, kRed,
             R"(.r.
                rrr
                .r.)"},
    FillCase{"SeedOutsideChangesNothing",
             R"(...
                ...)", 3, 0, kRed,
             R"(...
                ...)"},
    FillCase{"ConcaveRegionReachedFromBothSides",
             R"(.......
                .#.#.#.
                .#.#.#.
                .#...#.
                .#####.)", 2, 1, kRed,
             R"(rrrrrrr
                r#r#r#r
                r#r#r#r
                r#rrr#r
                r#####r)"},
    FillCase{"WideRunStopsAtTheOutlineGoingRight",
             R"(.................#..............................
                ################################################)", 0, 0, kRed,
             R"(rrrrrrrrrrrrrrrrr#..............................
                ################################################)"},
    FillCase{"WideRunStopsAtTheOutlineGoingLeft",
             R"(.................#..............................
                ################################################)", 47, 0, kRed,
             R"(.................#rrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
                ################################################)"},
    FillCase{"WideRunStopsAtAPixelOneShadeOffWhite",
             R"(.......................w........1...............
                ################################################)", 0, 0, kRed,
             R"(rrrrrrrrrrrrrrrrrrrrrrrw........1...............
                ################################################)"},
    FillCase{"WideRunGoingLeftStopsAtANearBlackPixel",
             R"(.......................w........1...............
                ################################################)", 47, 0, kRed,
             R"(.......................w........1rrrrrrrrrrrrrrr
                ################################################)"},
    FillCase{"WideRowsFilledFromTheMiddleAroundAShade",
             R"(........................................
                ....................s...................
                ........................................)", 5, 1, kRed,
             R"(rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
                rrrrrrrrrrrrrrrrrrrrsrrrrrrrrrrrrrrrrrrr
                rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr)"},
    FillCase{"WideSnakeLeavesItsClosedPocket",
             R"(............................................
                ###########################################.
                ....................#..#....................
                ....................####....................
                .###########################################
                ............................................)", 0, 0, kRed,
             R"(rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
                ###########################################r
                ....................#..#rrrrrrrrrrrrrrrrrrrr
                ....................####rrrrrrrrrrrrrrrrrrrr
                .###########################################
                ............................................)"}),
    ::testing::Values(24, 32)),
    [](const auto& info) {
        // The depth is part of the name because gtest needs unique names and each case runs twice,
        // for example as SeedOutsideChangesNothing_24Bits and SeedOutsideChangesNothing_32Bits.
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param)) + "Bits";
    });

TEST(Fill, SeedNotOfSeedColourChangesNothing)
{
    Bitmap page = drawPage("..\n..");
    // The page is white but the caller claims a red seed. The mismatch has to end the fill before
    // it touches anything, so the rectangle is empty and the page does not count as modified.
    EXPECT_TRUE(surfaceFill(page, 0, 0, kRed, rgb(0, 1, 253)).empty());
    EXPECT_EQ(describePage(page), "..\n..\n");
    EXPECT_FALSE(page.modified());
}

TEST(Fill, ReturnsTheChangedRectangle)
{
    Bitmap page = drawPage(R"(#####
                              #..##
                              #.#.#
                              #####)");
    // Right and bottom lie one past the last changed pixel. The paint reaches columns 1 and 2 of
    // rows 1 and 2, which gives 1, 1, 3, 3. The white pixel at 3, 2 touches the region only at a
    // corner; had it been taken, right would be 4.
    EXPECT_EQ(surfaceFill(page, 1, 1, kWhite, kRed), (Rect{1, 1, 3, 3}));
}

TEST(Fill, PalettedPageKeepsItsFormatWhenThePaletteHoldsTheColour)
{
    HeldFormat f;
    f.bitsPerPixel = 8;
    // Red is already entry 2, so the fill can write that index and has no reason to convert the
    // page.
    f.colorTable = {kBlack, kWhite, kRed};
    Bitmap page = drawPage("..#\n.#.", testing_support::defaultLegend(), f);
    surfaceFill(page, 0, 0, kWhite, kRed);
    EXPECT_EQ(page.format().bitsPerPixel, 8);
    EXPECT_EQ(describePage(page), "rr#\nr#.\n");
}

TEST(Fill, OneBitPageIsConvertedTo24BitsForAColourItCannotHold)
{
    HeldFormat f;
    f.bitsPerPixel = 1;
    f.colorTable = {kBlack, kWhite};
    Bitmap page = drawPage(R"(..#..
                              .#.#.
                              #...#)", testing_support::defaultLegend(), f);
    // The seed is the single white pixel inside the peak. The region widens below it to columns 1
    // to 3 of the last row, while the white corners at the top stay outside.
    surfaceFill(page, 2, 1, kWhite, kRed);
    EXPECT_EQ(page.format().bitsPerPixel, 24);
    // A palette left over after the conversion would contradict pixels that now hold their colours
    // directly.
    EXPECT_TRUE(page.format().colorTable.empty());
    EXPECT_EQ(describePage(page), "..#..\n.#r#.\n#rrr#\n");
    // Every later colour is stored exactly, in the converted format.
    surfaceFill(page, 0, 0, kWhite, rgb(0, 1, 253));
    EXPECT_EQ(describePage(page), "bb#..\nb#r#.\n#rrr#\n");
}

TEST(Fill, SixteenBitPageConvertsOnlyWhenTheColourIsNotExact)
{
    HeldFormat f;
    f.bitsPerPixel = 16; // 5-5-5: 255 and 0 are exact, 254 is not
    Bitmap exact = drawPage("..\n..", testing_support::defaultLegend(), f);
    // Black is 0 in each channel and so exact in 5 bits; the page must stay at 16 bits. The red
    // fill below differs only in its paint.
    surfaceFill(exact, 0, 0, kWhite, kBlack);
    EXPECT_EQ(exact.format().bitsPerPixel, 16);
    Bitmap inexact = drawPage("..\n..", testing_support::defaultLegend(), f);
    surfaceFill(inexact, 0, 0, kWhite, kRed);
    EXPECT_EQ(inexact.format().bitsPerPixel, 24);
    // Read at the corner diagonal to the seed, this shows that the converted pixels hold 254, 1, 1
    // and not a rounded 5-bit colour.
    EXPECT_EQ(inexact.pixel(1, 1), kRed);
}

// Found by fuzzing: masks wider than the pixel made a colour look storable when it was not.
TEST(Fill, SixteenBitMasksReachingBeyondThePixelStillStoreTheExactColour)
{
    HeldFormat f;
    f.bitsPerPixel = 16;
    f.bitFields = true;
    // The red mask covers bits 16 to 23, which a 16-bit pixel does not have. No red but 0 can be
    // stored, so the paint needs the conversion to 24 bits even though the masks look wide enough.
    f.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    Bitmap page(3, 2, f);
    // The new page has not been drawn on and reads as black, hence the black seed colour.
    surfaceFill(page, 1, 1, kBlack, kRed);
    EXPECT_EQ(page.pixel(1, 1), kRed);
    EXPECT_EQ(page.pixel(0, 0), kRed);
    EXPECT_EQ(page.format().bitsPerPixel, 24);
}

TEST(Fill, DuplicatePaletteEntriesFillByColourNotByIndex)
{
    HeldFormat f;
    f.bitsPerPixel = 4;
    // White is both entry 1 and entry 2. The seed pixel uses entry 1 and its neighbour entry 2, so
    // a fill that compared indexes would stop after one pixel.
    f.colorTable = {kBlack, kWhite, kWhite, kRed};
    Bitmap page(3, 1, f);
    page.row(0)[0] = 0x12; // white (1), white (2)
    // The page is three pixels wide, so the low half of this byte lies past the end of the row.
    page.row(0)[1] = 0x10; // white (1), black
    surfaceFill(page, 0, 0, kWhite, kRed);
    EXPECT_EQ(page.pixel(0, 0), kRed);
    EXPECT_EQ(page.pixel(1, 0), kRed);
    EXPECT_EQ(page.pixel(2, 0), kRed);
}

TEST(Fill, WholeHugeRegionWithoutRecursion)
{
    HeldFormat f;
    // 8192 by 8192 is 67,108,864 pixels in one region. One nested call for each pixel would run
    // out of stack long before the end.
    Bitmap page(8192, 8192, f);
    const Rect r = surfaceFill(page, 4000, 4000, kBlack, kRed);
    EXPECT_EQ(r, (Rect{0, 0, 8192, 8192}));
    EXPECT_EQ(page.pixel(0, 0), kRed);
    EXPECT_EQ(page.pixel(8191, 8191), kRed);
    // A point away from the corners and on an odd row, in case a fill reaches the edges but skips
    // rows or columns inside.
    EXPECT_EQ(page.pixel(4095, 17), kRed);
}

TEST(Fill, OnePixelSpiralIsFollowedToItsEnd)
{
    Bitmap page = testing_support::spiralPage(1025);
    // The white pixels are counted before the fill, so the corridor's length need not be known
    // here; afterwards the same number must be red.
    int white = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            white += page.pixel(x, y) == kWhite;
    surfaceFill(page, 1, 1, kWhite, kRed);
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            red += page.pixel(x, y) == kRed;
    // Guards the test itself: a spiral page with little or no white would let the comparison below
    // pass without proving much. The bound is 350208 pixels.
    EXPECT_GT(white, 1025 * 1025 / 3);
    EXPECT_EQ(red, white);
}

// Long runs are claimed 64 pixels a test: a run must stop at the first pixel one colour
// byte off, wherever it lies in those 64, at 24 and 32 bits (the fourth byte varies).
// At 208 pixels the last such test ends at the row's end.
TEST(Fill, LongRunsStopAtTheFirstPixelOffColour)
{
    for (const int bits : {24, 32})
        for (int stop = 1; stop <= 208; ++stop)
            for (int byte = 0; byte < 3; ++byte) {
                HeldFormat f;
                f.bitsPerPixel = bits;
                f.masks = defaultMasks(bits);
                Bitmap page(208, 1, f);
                // All bytes at 0xFF make the row white at either depth.
                std::fill(page.data().begin(), page.data().end(), std::uint8_t(0xFF));
                if (bits == 32)
                    for (int x = 0; x < page.width(); ++x)
                        page.row(0)[4 * x + 3] = std::uint8_t(x * 37);
                // The spoilt byte is one below white. At 24 bits with stop 65 and byte 2 it is
                // byte 3 * 65 + 2 = 197 of the row. At stop 208 no pixel is spoilt and the run has
                // to reach the end of the row.
                if (stop < page.width())
                    page.row(0)[bits / 8 * stop + byte] = 0xFE;
                const Rect changed = surfaceFill(page, 0, 0, kWhite, kRed);
                int wrong = 0;
                // A pixel counts as wrong if it is red at or after the stop, or not red before it,
                // so running too far and stopping too early both show.
                for (int x = 0; x < page.width(); ++x)
                    wrong += (page.pixel(x, 0) == kRed) != (x < stop);
                ASSERT_EQ(wrong, 0) << bits << " bits, stop at " << stop << ", byte " << byte;
                ASSERT_EQ(changed, (Rect{0, 0, stop, 1}));
            }
}

// The plain way: a breadth-first walk over 4-neighbours of the seed's exact colour.
std::vector<bool> regionByWalking(const Bitmap& page, int x0, int y0)
{
    const int w = page.width(), h = page.height();
    const TColor seed = page.pixel(x0, y0);
    // One flag a pixel, row by row: pixel x, y has index y * w + x. The comparing test reads the
    // result with the same formula.
    std::vector<bool> in(std::size_t(w) * std::size_t(h));
    std::vector<std::pair<int, int>> queue{{x0, y0}};
    in[std::size_t(y0) * std::size_t(w) + std::size_t(x0)] = true;
    // Nothing is taken off the queue; next moves along it and the size is read again each time
    // round, so pixels added in the body are visited too.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // A copy, not a reference: push_back below may move the queue's storage while x and y are
        // still in use.
        const auto [x, y] = queue[next];
        for (const auto& [nx, ny] : {std::pair{x - 1, y}, std::pair{x + 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}}) {
            // For a neighbour off the page this index is meaningless. It does no harm because
            // contains is tested first and the && then skips the lookup.
            const std::size_t i = std::size_t(ny) * std::size_t(w) + std::size_t(nx);
            if (page.contains(nx, ny) && !in[i] && page.pixel(nx, ny) == seed) {
                // Marked when queued rather than when visited, so a pixel reached from two sides
                // enters the queue once.
                in[i] = true;
                queue.push_back({nx, ny});
            }
        }
    }
    return in;
}

// The same picture in another format. Raw values are written little-endian; where
// `twin` is given, pixels of that colour take it or the colour's own value at random,
// so a palette with two entries for it is filled by colour, not by index.
Bitmap inFormat(const Bitmap& page, HeldFormat f, std::mt19937& random, std::uint32_t twin = 0, TColor twinColour = 0)
{
    Bitmap out(page.width(), page.height(), f);
    // Whole bytes only: a format below 8 bits would give 0 here and nothing would be written.
    const int bytes = int(f.bitsPerPixel) / 8;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            std::uint32_t raw = out.encode(page.pixel(x, y));
            // A twin of 0 means there is none, so palette entry 0 cannot serve as one.
            if (twin && page.pixel(x, y) == twinColour && random() % 2)
                raw = twin;
            // With bit fields the top byte may belong to a colour, as under the mask 0xFF000000,
            // and random bits there would change the picture.
            if (bytes == 4 && !f.bitFields)
                raw |= std::uint32_t(random() & 0xFF) << 24; // the fourth byte: anything
            for (int i = 0; i < bytes; ++i)
                out.row(y)[bytes * x + i] = std::uint8_t(raw >> (8 * i));
        }
    return out;
}

// A maze beside an open field that crosses the 64-pixel words: long runs after many
// short ones.
Bitmap mazeWithField(unsigned seed)
{
    Bitmap page = testing_support::randomMazePage(129, seed);
    // Three bytes a pixel, so this needs a 24-bit page. Columns 40 to 120 turn white, 81 pixels in
    // a row, which is longer than one 64-pixel word and crosses the boundary at column 64.
    for (int y = 30; y < 90; ++y)
        std::fill(page.row(y) + 3 * 40, page.row(y) + 3 * 121, std::uint8_t(0xFF));
    return page;
}

// Near misses in every colour byte, runs of every length across the sixteen-pixel
// chunks and the 64-pixel words, and mazes of one-pixel corridors in every pixel
// format: the fill takes exactly what the walk takes.
TEST(Fill, TakesExactlyWhatABreadthFirstWalkTakes)
{
    enum Page { NearColours, Maze, MazeWithField };
    struct Case { const char* name; Page page; int bitsPerPixel; int width; };
    for (const Case& c : {Case{"near colours, 24 bits", NearColours, 24, 203},
                          Case{"near colours, 32 bits", NearColours, 32, 128},
                          Case{"maze, 24 bits", Maze, 24, 129}, Case{"maze, 32 bits", Maze, 32, 129},
                          Case{"maze, 32 bits in unusual masks", Maze, 32, 129},
                          Case{"maze, 8 bits, white twice in the palette", Maze, 8, 129},
                          Case{"maze, 16 bits", Maze, 16, 129},
                          Case{"maze beside an open field, 24 bits", MazeWithField, 24, 129},
                          Case{"wider maze, 24 bits", Maze, 24, 257}}) {
        SCOPED_TRACE(c.name);
        for (unsigned seed = 1; seed <= 20; ++seed) {
            // Seeding the generator with the loop's number makes each page repeatable, so the seed
            // printed by a failure is enough to build it again.
            std::mt19937 random(seed);
            Bitmap page;
            if (c.page == NearColours) {
                HeldFormat f;
                f.bitsPerPixel = c.bitsPerPixel;
                f.masks = defaultMasks(c.bitsPerPixel);
                page = Bitmap(c.width, 37, f);
                const int bytes = c.bitsPerPixel / 8;
                for (int y = 0; y < page.height(); ++y)
                    for (int x = 0; x < page.width(); ++x) {
                        std::uint8_t* p = page.row(y) + bytes * x;
                        // Of ten values, 0 gives black, 1 to 6 give white, and 7 to 9 give white
                        // with one colour byte lowered: 8, for example, lowers byte 1.
                        const int kind = int(random() % 10);
                        std::fill_n(p, bytes, std::uint8_t(random())); // the fourth byte: anything
                        std::fill_n(p, 3, std::uint8_t(kind < 1 ? 0 : 0xFF));
                        if (kind >= 7) // one colour byte off: no match
                            p[kind - 7] = 0xFE;
                    }
                // Pixel 1, 1 is where the fill starts on these pages. Making it white whatever was
                // drawn there keeps the region from starting on a black or near-white pixel.
                std::fill_n(page.row(1) + bytes, 3, std::uint8_t(0xFF)); // the seed
            } else {
                page = c.page == Maze ? testing_support::randomMazePage(c.width, seed) : mazeWithField(seed);
                HeldFormat f;
                f.bitsPerPixel = c.bitsPerPixel;
                if (c.bitsPerPixel == 8) {
                    // White is entry 1 and entry 3, and 3 is passed as the twin. Red is in the
                    // palette too, so the fill has no cause to change the format.
                    f.colorTable = {kBlack, kWhite, kRed, kWhite};
                    page = inFormat(page, f, random, 3, kWhite);
                } else if (c.bitsPerPixel != 24) {
                    // The case's name chooses the masks: renaming it without the word "unusual"
                    // would quietly test the default ones instead.
                    f.bitFields = std::string_view(c.name).find("unusual") != std::string_view::npos;
                    f.masks = f.bitFields ? std::array<std::uint32_t, 3>{0xFF00, 0xFF0000, 0xFF000000}
                                          : defaultMasks(c.bitsPerPixel);
                    page = inFormat(page, f, random);
                }
            }
            // From either corner of a maze, so that every side of the changed rectangle
            // is found far from the seed.
            const bool fromEnd = c.page != NearColours && seed % 2 == 0;
            const int x0 = fromEnd ? page.width() - 2 : 1, y0 = fromEnd ? page.height() - 2 : 1;
            // The fill overwrites the page, so the walk and the later comparison need this copy of
            // the picture as it was.
            Bitmap before = page;
            const std::vector<bool> expected = regionByWalking(before, x0, y0);
            const TColor paint = c.bitsPerPixel == 16 ? rgb(255, 0, 0) : kRed; // 5-5-5 holds it exactly
            const Rect changed = surfaceFill(page, x0, y0, before.pixel(x0, y0), paint);
            // Each paint was picked to be exact in its format, so a conversion here would mean
            // that the fill misjudged what the page can store.
            ASSERT_EQ(page.format().bitsPerPixel, before.format().bitsPerPixel);
            // Starts inside out, with left and top at the far edges and right and bottom at 0, so
            // the first taken pixel sets all four sides.
            Rect bounds{page.width(), page.height(), 0, 0};
            int wrong = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const bool taken = expected[std::size_t(y) * std::size_t(page.width()) + std::size_t(x)];
                    // Checks both halves at once: taken pixels must have the paint, and the others
                    // must still have their old colour.
                    wrong += page.pixel(x, y) != (taken ? paint : before.pixel(x, y));
                    if (taken)
                        bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                                  std::max(bounds.bottom, y + 1)};
                }
            EXPECT_EQ(wrong, 0) << "seed " << seed;
            EXPECT_EQ(changed, bounds) << "seed " << seed;
        }
    }
}

} // namespace
