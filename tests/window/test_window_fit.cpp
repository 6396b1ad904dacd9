#include "main/layout.h"
#include "raster/bmp_codec.h"
#include "ui/window_scale.h"
#include "window_fixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace window_testing;

namespace {

const QSize kClient(layout::kClientWidth, layout::kClientHeight);

// ---------------------------------------------------------------- the factor

TEST(WindowFit, TheLargestFactorAtWhichWindowAndFrameFitTheFreeArea)
{
    // Screens in their own pixels, the user's own scale (what Qt reports is the
    // screen divided by it), a panel along one edge and the window manager's frame.
    struct Case {
        QSize screen;
        double userScale;
        int panel;
        QMargins frame;
        double factor;
    };
    const Case cases[] = {
        {{1920, 1080}, 1, 40, {1, 21, 1, 1}, 1},            // room to spare: as laid out
        {{1366, 768}, 1, 40, {1, 20, 1, 1}, 707.0 / 806},   // a laptop: panel and title bar
        {{1366, 768}, 1, 0, {}, 768.0 / 806},               // no panel, no frame
        {{1280, 800}, 1, 32, {4, 30, 4, 4}, 734.0 / 806},
        {{1280, 720}, 1, 0, {1, 20, 1, 1}, 699.0 / 806},
        {{1024, 768}, 1, 0, {}, 768.0 / 806},
        {{1024, 600}, 1, 24, {}, 576.0 / 806},              // a netbook
        {{800, 600}, 1, 0, {}, 600.0 / 806},
        {{900, 1000}, 1, 0, {2, 20, 2, 2}, 896.0 / 966},    // the width decides
        {{2560, 1440}, 2, 0, {}, 720.0 / 806},              // desktop scale 2: 1280 x 720 for Qt
        {{1920, 1080}, 1.25, 32, {1, 24, 1, 1}, 1},         // 1536 x 864: just fits
        {{160, 120}, 1, 0, {}, ui::kSmallestFactor},        // never smaller than usable
    };
    for (const Case& c : cases) {
        const QSize available(int(c.screen.width() / c.userScale), int(c.screen.height() / c.userScale) - c.panel);
        SCOPED_TRACE(testing::Message() << available.width() << "x" << available.height());
        const double factor = ui::fitFactor(available, kClient, c.frame);
        EXPECT_NEAR(factor, c.factor, 1e-9);
        if (factor == ui::kSmallestFactor)
            continue;
        // Fits, frame included, once rounded to whole pixels; a little more would not.
        const QSize outer = ui::WindowScale(factor).size(kClient).grownBy(c.frame);
        EXPECT_LE(outer.width(), available.width());
        EXPECT_LE(outer.height(), available.height());
        if (factor < 1) {
            const QSize larger = ui::WindowScale(factor + 0.002).size(kClient).grownBy(c.frame);
            EXPECT_TRUE(larger.width() > available.width() || larger.height() > available.height());
        }
    }
}

// A click lands on the picture pixel under the centre of the window pixel clicked, and
// a change of that picture pixel repaints the window pixel: at any factor.
TEST(WindowFit, AWindowPixelIsThePicturePixelUnderItsCentreAndIsRepaintedWithIt)
{
    constexpr double kSlack = 1e-9; // a centre exactly on a pixel's edge
    for (double factor : {1.0, 0.9, 0.75, 0.5, 1.0 / 3, ui::kSmallestFactor}) {
        SCOPED_TRACE(factor);
        const ui::WindowScale scale(factor);
        int wrong = 0;
        for (int w = 0; w < 400; ++w) {
            const QPoint p = scale.layoutPixelAt(QPoint(w, 399 - w));
            const double centreX = w + 0.5, centreY = 399 - w + 0.5;
            wrong += p.x() * factor > centreX + kSlack || (p.x() + 1) * factor <= centreX - kSlack;
            wrong += p.y() * factor > centreY + kSlack || (p.y() + 1) * factor <= centreY - kSlack;
            wrong += !scale.covering(QRect(p, QSize(1, 1))).contains(w, 399 - w);
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(WindowFit, PlacesInsideTheFreeArea)
{
    const QRect free(0, 32, 1366, 736); // a panel along the top
    EXPECT_EQ(ui::centredIn(free, {899, 728}), QPoint(233, 36));
    EXPECT_EQ(ui::centredIn(free, {1400, 800}), QPoint(0, 32)); // too large: its top-left corner
    // The about window keeps its place where it fits, and moves in as far as needed.
    EXPECT_EQ(ui::keptInside(free, {223, 208, 650, 480}), QPoint(223, 208));
    EXPECT_EQ(ui::keptInside(free, {223, 208, 650, 600}), QPoint(223, 168));
    EXPECT_EQ(ui::keptInside(free, {900, 0, 650, 400}), QPoint(716, 32));
}

// ---------------------------------------------------------------- colouring at a scale

// Colours as the window shows them, without their alpha.
constexpr QRgb kShownWhite = 0xFFFFFF, kShownRed = 0xFE0101, kShownGreen = 0x01FE00;

// A white page cut into upright bands of the given widths by black lines one pixel
// wide, a black bar four pixels wide after them, and a black frame.
raster::Bitmap bandedPage(std::initializer_list<int> widths, int height)
{
    std::vector<bool> black{true};
    for (int w : widths) {
        black.insert(black.end(), std::size_t(w), false);
        black.push_back(true);
    }
    black.insert(black.end(), 4, true);
    black.insert(black.end(), 3, false);
    black.push_back(true);
    raster::Bitmap page(int(black.size()), height, raster::HeldFormat{});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < page.width(); ++x)
            std::fill_n(page.row(y) + 3 * x, 3, std::uint8_t(black[std::size_t(x)] || y == 0 || y == height - 1 ? 0 : 0xFF));
    return page;
}

QRgb shownAt(TfmMain& w, QPoint inView)
{
    return w.grab(QRect(w.imgRuvaruzor->pos() + inView, QSize(1, 1))).toImage().pixel(0, 0) & 0xFFFFFF;
}

// The window pixel whose centre lies in the middle of a page pixel's square.
QPoint windowPixelOf(const TfmMain& w, QPoint pagePixel)
{
    const QPointF centre = (QPointF(pagePixel + w.imgRuvaruzor->pictureOrigin()) + QPointF(0.5, 0.5)) * w.scale();
    return {int(std::floor(centre.x())), int(std::floor(centre.y()))};
}

TEST(ScaledWindow, AClickColoursTheAreaShownUnderThePointer)
{
    // Every window pixel across the page that shows one colour unmixed is a click
    // target: a white, red or green one must show the new paint colour after the
    // click, a black one must leave the page alone. Pixels that mix neighbours (the
    // page is drawn smoothly) belong to no one area.
    ProgramFolder folder;
    raster::writeBmpFile(bandedPage({1, 2, 3, 4, 5, 6, 8, 2}, 12), (folder / "Images/bands.bmp").string());
    for (double factor : {0.7, 0.83, 1080.0 / 806}) { // smaller screens, and a full screen
        SCOPED_TRACE(factor);
        Program program(folder);
        TfmMain& w = *program.main;
        w.setScale(factor);
        w.imgPointer->hide(); // the brush follows the cursor and would cover what the view shows
        QApplication::processEvents();
        const QSize page = w.imgRuvaruzor->picture()->size();
        const int y = windowPixelOf(w, {0, page.height() / 2}).y();
        const int first = windowPixelOf(w, {0, 0}).x() - 1, last = windowPixelOf(w, {page.width() - 1, 0}).x() + 1;
        int coloured = 0, black = 0, mixed = 0;
        for (int x = first; x <= last; ++x) {
            SCOPED_TRACE(x);
            const QRgb before = shownAt(w, {x, y});
            if (before == 0) {
                const std::vector<std::uint8_t> pixels(w.imgRuvaruzor->picture()->bitmap().data().begin(),
                                                       w.imgRuvaruzor->picture()->bitmap().data().end());
                clickAt(w.imgRuvaruzor, {x, y});
                EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), w.imgRuvaruzor->picture()->bitmap().data().begin()));
                ++black;
            } else if (before == kShownWhite || before == kShownRed || before == kShownGreen) {
                const QRgb paint = before == kShownRed ? kShownGreen : kShownRed;
                clickAt(w.swatch(paint == kShownRed ? 2 : 7), {35, 35});
                clickAt(w.imgRuvaruzor, {x, y});
                QApplication::processEvents();
                EXPECT_EQ(shownAt(w, {x, y}), paint);
                ++coloured;
            } else {
                ++mixed;
            }
        }
        EXPECT_GE(coloured, 15);
        EXPECT_GE(black, 1);
        EXPECT_GE(mixed, 8) << "the one-pixel lines are drawn smoothly, not dropped or doubled";
    }
}

std::vector<char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ScaledWindow, ASavedPageIsByteForByteTheOneColouredAtFullSize)
{
    ProgramFolder folder;
    folder.addPage("a.bmp", 40, 30); // a cross divides it into four areas
    for (double factor : {1.0, 0.83, 0.7}) {
        SCOPED_TRACE(factor);
        Program program(folder);
        TfmMain& w = *program.main;
        w.setScale(factor);
        clickAt(w.imgCol2, {30, 30});
        clickAt(w.imgRuvaruzor, windowPixelOf(w, {9, 7}));
        clickAt(w.imgCol7, {30, 30});
        clickAt(w.imgRuvaruzor, windowPixelOf(w, {30, 22}));
        saveWith(w, QStringLiteral("at%1.bmp").arg(std::lround(factor * 100))); // in Save/
    }
    const std::vector<char> full = fileBytes(folder / "Save/at100.bmp");
    EXPECT_NE(full, fileBytes(folder / "Images/a.bmp")) << "coloured";
    EXPECT_EQ(fileBytes(folder / "Save/at83.bmp"), full);
    EXPECT_EQ(fileBytes(folder / "Save/at70.bmp"), full);
}

} // namespace
