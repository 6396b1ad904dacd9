/*
 * Drives the colouring window through its real widgets and checks what a user would see: layout,
 * palette, page clicks, page steps, saving, icons and error messages. A typical test fills a
 * ProgramFolder, builds a Program from it, and then works on the window in program.main. Input
 * goes in as mouse and key events or as direct calls of handlers such as btnNextClick. Results are
 * read back from the label text, PageIndex, PaintColor, page pixels and the files in Save. Files
 * must be in the folder before Program is built, since tests that alter them later do so to check
 * how a stale list is handled.
 */
#include "ui/error_box.h"
#include "controls/bit_button.h"
#include "controls/file_name_label.h"
#include "controls/save_dialog.h"
#include "main/layout.h"
#include "raster/bmp_codec.h"
#include "raster/fill.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace window_testing;
using raster::TColor;

namespace {

// Equals the colour of swatch 2, so a click on imgCol2 must give this value exactly; pixel checks
// compare without tolerance.
constexpr TColor kRed = raster::rgb(254, 1, 1);

// Picks red and clicks at a page pixel.
void paintRedAt(TfmMain& w, QPoint pagePixel)
{
    clickAt(w.imgCol2, {30, 30});
    // The page is centred in the view, so its own coordinates need the origin added. With a 40 x
    // 30 page the origin is (330, 335), and page pixel (3, 3) is clicked at (333, 338).
    clickAt(w.imgRuvaruzor, w.imgRuvaruzor->pictureOrigin() + pagePixel);
}

// Finds a descendant by its objectName, so the names in the layout table must match those set on
// the widgets. The result is null when nothing matches, which callers have to check before use.
QWidget* child(TfmMain& w, const char* name)
{
    return w.findChild<QWidget*>(QString::fromLatin1(name));
}

// ---------------------------------------------------------------- layout

struct Placed {
    const char* name;
    QRect geometry;
    // Null marks a picture, for which the button checks are skipped. An empty string still means a
    // button, one that must show no text.
    const char* caption;
    const char* toolTip;
    bool bold;
};

TEST(MainWindowLayout, EveryControlAtItsPlaceWithItsTexts)
{
    ProgramFolder folder;
    // Declared after the folder it runs in, so it is destroyed first, while the folder object
    // still exists. The other tests keep the same order.
    Program program(folder);
    TfmMain& w = *program.main;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pimbola Раскраска"));
    EXPECT_EQ(w.size(), QSize(966, 806));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "fixed size";
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);

    const Placed placed[] = {
        {"btnPrev", {376, 760, 41, 41}, "", "Предыдущая раскраска", false},
        {"btnNext", {416, 760, 41, 41}, "", "Следующая раскраска", false},
        {"btnSave", {704, 760, 121, 41}, "Сохранить", "Сохранить раскраску", false},
        {"btnHelp", {560, 760, 129, 41}, "О программе", "О программе", false},
        {"cbSound", {480, 768, 65, 25}, "Звук", "", true},
        {"btnExit", {872, 760, 89, 41}, "Exit", "", true},
        {"imgRuvaruzor", {184, 16, 700, 700}, nullptr, "", false},
        {"imgPointer", {816, 544, 126, 139}, nullptr, "", false},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        QWidget* c = child(w, p.name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->geometry(), p.geometry);
        EXPECT_EQ(c->toolTip(), QString::fromUtf8(p.toolTip));
        if (p.caption) {
            // The cast gives null for anything but a button, so a row may carry a caption only if
            // its widget derives from QAbstractButton.
            auto* b = qobject_cast<QAbstractButton*>(c);
            EXPECT_EQ(b->text(), QString::fromUtf8(p.caption));
            EXPECT_EQ(b->font().family(), QStringLiteral("Times New Roman"));
            // QFont returns -1 here when a size was set in points, so this also proves the font is
            // sized in pixels and does not grow with the screen's resolution.
            EXPECT_EQ(b->font().pixelSize(), 17);
            EXPECT_EQ(b->font().bold(), p.bold);
            EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
        }
    }
    for (const layout::Swatch& s : layout::kSwatches) {
        PictureControl* c = w.swatch(s.number);
        EXPECT_EQ(c->geometry(), QRect(s.left, s.top, 70, 70)) << s.hint;
        // Swatches keep their text in the control's own hint field, and the Qt tool tip has to
        // stay empty, otherwise Qt would pop up a tip of its own as well.
        EXPECT_EQ(c->hint, QString::fromUtf8(s.hint));
        EXPECT_TRUE(c->toolTip().isEmpty());
    }
    // Milliseconds. Without an explicit duration Qt derives one from the length of the text. The
    // check box and Exit are left out because their tool tips are empty.
    for (const char* name : {"btnPrev", "btnNext", "btnSave", "btnHelp"})
        EXPECT_EQ(child(w, name)->toolTipDuration(), 2500) << name;
}

TEST(MainWindowLayout, TabCycleStackingAndCursors)
{
    ProgramFolder folder;
    folder.addPages({"a.bmp", "b.bmp", "c.bmp"});
    Program program(folder);
    TfmMain& w = *program.main;
    // Relies on the program giving the focus to btnNext at start. The first page shown is a.bmp,
    // so the two key presses below lead to b.bmp and c.bmp.
    EXPECT_EQ(QApplication::focusWidget(), w.btnNext);
    // Enter and Space press the focused button: right after start, the next page.
    QTest::keyClick(w.btnNext, Qt::Key_Return);
    EXPECT_EQ(w.lFileName->text(), "b.bmp");
    QTest::keyClick(w.btnNext, Qt::Key_Space);
    EXPECT_EQ(w.lFileName->text(), "c.bmp");
    QStringList cycle;
    QWidget* at = w.btnPrev;
    // The focus chain also links widgets that take no focus, such as pictures, so those are
    // skipped before a name is noted. The step in the loop header then leaves the widget just
    // recorded; without it the inner loop would stop at the same button again.
    for (int i = 0; i < 6; ++i, at = at->nextInFocusChain()) {
        while (at->focusPolicy() == Qt::NoFocus)
            at = at->nextInFocusChain();
        cycle << at->objectName();
    }
    EXPECT_EQ(cycle, QStringList({"btnPrev", "btnNext", "btnSave", "btnHelp", "cbSound", "btnExit"}));

    EXPECT_TRUE(w.cbSound->isChecked());

    // The brush above every picture and the label; buttons above the brush.
    const QList<QObject*> order = w.children();
    // Qt paints sibling widgets in the order of the parent's child list, later ones on top, so a
    // position in this list stands for the stacking height. Raising or lowering a widget moves it
    // within the list.
    const qsizetype brush = order.indexOf(w.imgPointer);
    for (QObject* o : {static_cast<QObject*>(w.imgRuvaruzor), static_cast<QObject*>(w.imgCol20),
                       static_cast<QObject*>(w.lFileName)})
        EXPECT_LT(order.indexOf(o), brush);
    for (QObject* o : {static_cast<QObject*>(w.btnPrev), static_cast<QObject*>(w.btnExit),
                       static_cast<QObject*>(w.cbSound)})
        EXPECT_GT(order.indexOf(o), brush);

    // No system cursor over the pictures and the window; the label falls back to it.
    for (QWidget* c : {static_cast<QWidget*>(&w), static_cast<QWidget*>(w.imgRuvaruzor),
                       static_cast<QWidget*>(w.imgPointer), static_cast<QWidget*>(w.imgCol7)})
        EXPECT_EQ(c->cursor().shape(), Qt::BlankCursor) << c->objectName().toStdString();
    EXPECT_FALSE(w.lFileName->testAttribute(Qt::WA_SetCursor));
}

TEST(MainWindowLayout, FileNameGrowsToTheLeftOfItsRightEdge)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    folder.addPage("zz a very long name of a colouring page.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    const QRect shortName = w.lFileName->geometry();
    // Names are sorted, so the one starting with "zz" is the second page and a single step reaches
    // it.
    w.btnNextClick(w.btnNext);
    const QRect longName = w.lFileName->geometry();
    // QRect::right() is left + width - 1, the last column inside. Adding 1 gives the outer edge,
    // 364, which must not move while the left edge gives way to the longer text.
    EXPECT_EQ(shortName.right() + 1, 364);
    EXPECT_EQ(longName.right() + 1, 364);
    EXPECT_LT(longName.left(), shortName.left());
    EXPECT_EQ(longName.top(), 768);
}

// ---------------------------------------------------------------- palette and brush

int regionSize(const raster::Bitmap& picture, int x, int y)
{
    // The fill works on a copy, so measuring leaves the picture under test untouched and can be
    // repeated after each recolouring.
    raster::Bitmap copy = picture;
    // The seed is read from the start pixel, so the area is measured whatever colour it has at the
    // moment. The marker must not occur in the picture already, because the loops count each
    // marker pixel, filled or not.
    const TColor seed = copy.pixel(x, y), marker = raster::rgb(1, 2, 3);
    raster::surfaceFill(copy, x, y, seed, marker);
    int count = 0;
    for (int yy = 0; yy < copy.height(); ++yy)
        for (int xx = 0; xx < copy.width(); ++xx)
            count += copy.pixel(xx, yy) == marker;
    return count;
}

TEST(Palette, BuiltInPicturesHaveTheirExactPixels)
{
    ProgramFolder folder;
    Program program(folder);
    TfmMain& w = *program.main;
    const raster::Bitmap& brush = w.imgPointer->picture()->bitmap();
    EXPECT_EQ(brush.width(), 126);
    EXPECT_EQ(brush.height(), 139);
    EXPECT_EQ(brush.pixel(0, 138), raster::kWhite);
    EXPECT_EQ(brush.pixel(0, 0), raster::kBlack);
    EXPECT_EQ(brush.pixel(20, 20), raster::rgb(248, 248, 248));
    // Size in pixels of the connected area around (20, 20), the brush's tuft. The click test below
    // expects the same 422 after recolouring.
    EXPECT_EQ(regionSize(brush, 20, 20), 422);

    for (const layout::Swatch& s : layout::kSwatches) {
        const raster::Bitmap& picture = w.swatch(s.number)->picture()->bitmap();
        ASSERT_EQ(picture.width(), 70);
        EXPECT_EQ(picture.pixel(10, 10), s.colour) << s.hint;
        // The probes sit on both sides of each edge. Colour is found at x 3 and 65 and frame at x
        // 2 and 66; colour at y 2 and 66 and frame at y 1 and 67. The coloured inside is therefore
        // 63 x 65 pixels and slightly off centre.
        EXPECT_EQ(picture.pixel(3, 2), s.colour);
        EXPECT_EQ(picture.pixel(65, 66), s.colour);
        for (QPoint frame : {QPoint(2, 10), QPoint(66, 10), QPoint(10, 1), QPoint(10, 67), QPoint(0, 0), QPoint(69, 69)})
            EXPECT_EQ(picture.pixel(frame.x(), frame.y()), raster::rgb(1, 1, 1)) << s.hint;
    }
}

TEST(Palette, SwatchClickSetsThePaintColourAndRefillsTheTuft)
{
    ProgramFolder folder;
    Program program(folder);
    TfmMain& w = *program.main;
    EXPECT_EQ(w.PaintColor, raster::kWhite);
    // One reference serves for all the clicks below, so the test depends on the tuft being
    // refilled inside this bitmap. Swapping in a new picture would leave the reference pointing at
    // the old one.
    const raster::Bitmap& brush = w.imgPointer->picture()->bitmap();
    for (int number : {2, 12, 1, 12}) { // red, black, white, and black again
        clickAt(w.swatch(number), {1, 1}); // on the frame: still the swatch's colour
        // Swatch numbers start at 1 and the table at 0, so number 12 is element 11.
        const TColor colour = layout::kSwatches[std::size_t(number - 1)].colour;
        EXPECT_EQ(w.PaintColor, colour);
        EXPECT_EQ(brush.pixel(20, 20), colour);
        // An unchanged size shows that the refill neither leaked into the outline nor left pixels
        // behind. Black and white are tried because they are the likeliest to merge with what
        // surrounds the tuft, and black comes twice to show that it can be left and picked again.
        EXPECT_EQ(regionSize(brush, 20, 20), 422);
    }
    // What the screen shows: the tuft in the paint colour, white around the brush
    // letting the window through.
    const QImage shown = w.grab(w.imgPointer->geometry()).toImage();
    // The last swatch clicked was number 12, whose black is really (16, 15, 14). The grab covers
    // just the brush's rectangle, so these are the brush's own coordinates.
    EXPECT_EQ(shown.pixel(20, 20), qRgb(16, 15, 14));
    EXPECT_EQ(shown.pixel(0, 138), w.palette().color(QPalette::Window).rgb());
}

TEST(Palette, OnlyALeftClickPicksAndADoubleClickPicksOnce)
{
    ProgramFolder folder;
    Program program(folder);
    TfmMain& w = *program.main;
    clickAt(w.imgCol2, {30, 30}, Qt::RightButton);
    clickAt(w.imgCol2, {30, 30}, Qt::MiddleButton);
    EXPECT_EQ(w.PaintColor, raster::kWhite);
    int clicks = 0;
    QObject::connect(w.imgCol2, &PictureControl::clicked, [&] { ++clicks; });
    doubleClickAt(w.imgCol2, {30, 30});
    EXPECT_EQ(clicks, 1);
    // Pressed on the swatch, released outside it: no click.
    QTest::mousePress(w.imgCol3, Qt::LeftButton, {}, {30, 30});
    // The position is relative to imgCol3, which is 70 pixels wide, so x = 300 lies well outside.
    // The colour must still be the red left by the double click on imgCol2.
    QTest::mouseRelease(w.imgCol3, Qt::LeftButton, {}, {300, 30});
    EXPECT_EQ(w.PaintColor, raster::rgb(254, 1, 1));
}

TEST(Palette, BrushFollowsTheMouseByTheTwoRules)
{
    ProgramFolder folder;
    folder.addPage("a page with a name.bmp"); // the label needs a text to have a size
    Program program(folder);
    TfmMain& w = *program.main;
    // First rule: coordinates sent by the window itself are used as they are for the brush's
    // top-left corner.
    w.FormMouseMove(&w, 500, 740);
    EXPECT_EQ(w.imgPointer->pos(), QPoint(500, 740));
    // Second rule: coordinates sent by a control are shifted by the control's position, then one
    // pixel right and one up. Here that gives (19, 507).
    w.FormMouseMove(w.imgCol5, 10, 20); // imgCol5 stands at 8, 488
    EXPECT_EQ(w.imgPointer->pos(), QPoint(8 + 10 + 1, 488 + 20 - 1));
    // The same rule through a real mouse event: the page view stands at (184, 16), so the brush
    // lands at (285, 115).
    QTest::mouseMove(w.imgRuvaruzor, {100, 100});
    EXPECT_EQ(w.imgPointer->pos(), QPoint(184 + 100 + 1, 16 + 100 - 1));

    // Over the buttons, the check box and the label the brush stays where it was.
    for (QWidget* c : {static_cast<QWidget*>(w.btnSave), static_cast<QWidget*>(w.cbSound),
                       static_cast<QWidget*>(w.lFileName)}) {
        QTest::mouseMove(c, {5, 5});
        EXPECT_EQ(w.imgPointer->pos(), QPoint(184 + 100 + 1, 16 + 100 - 1)) << c->objectName().toStdString();
    }
    // Over the bare window its corner goes under the hot spot.
    QTest::mouseMove(&w, {600, 745});
    EXPECT_EQ(w.imgPointer->pos(), QPoint(600, 745));
}

// ---------------------------------------------------------------- page click

TEST(PageClick, FillsTheAreaUnderTheCursorAndNothingOnOutlinesOrMargins)
{
    ProgramFolder folder;
    folder.addPage("a.bmp", 40, 30); // origin (330, 335) in the view
    Program program(folder);
    TfmMain& w = *program.main;
    clickAt(w.imgCol2, {30, 30});
    // Half the space left over in the 700 x 700 view: (700 - 40) / 2 = 330 and (700 - 30) / 2 =
    // 335.
    const QPoint origin = w.imgRuvaruzor->pictureOrigin();
    EXPECT_EQ(origin, QPoint(330, 335));
    clickAt(w.imgRuvaruzor, origin + QPoint(20, 5)); // the outline of the cross
    clickAt(w.imgRuvaruzor, {10, 10});               // the margin
    // Red was picked beforehand, so a fill by either click would have changed pixels and set this
    // flag.
    EXPECT_FALSE(w.imgRuvaruzor->picture()->bitmap().modified());
    clickAt(w.imgRuvaruzor, origin + QPoint(5, 5));
    // Opposite corners of the top-left area, which spans x 1 to 19 and y 1 to 14. The next probe,
    // at x = 21, lies just past the outline at x = 20 and must have stayed white.
    EXPECT_EQ(pagePixel(w, origin.x() + 1, origin.y() + 1), kRed);
    EXPECT_EQ(pagePixel(w, origin.x() + 19, origin.y() + 14), kRed);
    EXPECT_EQ(pagePixel(w, origin.x() + 21, origin.y() + 5), raster::kWhite);
    const QImage shown = w.grab(w.imgRuvaruzor->geometry()).toImage();
    EXPECT_EQ(shown.pixel(origin + QPoint(5, 5)), qRgb(254, 1, 1));
}

// What a widget is asked to paint.
class PaintedRegion : public QObject {
public:
    // Union of the regions of the paint events seen so far, so several small repaints add up to
    // one shape.
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false passes the event on, so the watched widget still paints as usual.
        return false;
    }
};

TEST(PageClick, RepaintsOnlyTheFilledArea)
{
    ProgramFolder folder;
    folder.addPage("a.bmp", 40, 30); // the cross makes four areas; the top-left one is 19 x 14
    Program program(folder);
    TfmMain& w = *program.main;
    clickAt(w.imgCol2, {30, 30});
    w.imgPointer->hide(); // the brush follows the cursor, and its moves repaint what lies under it
    // Delivers the paints still pending from showing the window and hiding the brush. If they
    // arrived after the filter is installed, they would be counted as part of the click's repaint.
    QApplication::processEvents();
    PaintedRegion view;
    w.imgRuvaruzor->installEventFilter(&view);
    const QPoint origin = w.imgRuvaruzor->pictureOrigin();
    clickAt(w.imgRuvaruzor, origin + QPoint(5, 5));
    // Repaints asked for with update() are queued and are not sent until events are processed, so
    // the region has to be compared after this call.
    QApplication::processEvents();
    EXPECT_EQ(view.painted, QRegion(QRect(origin + QPoint(1, 1), QSize(19, 14))));
}

TEST(PageClick, ThePageOriginDecidesThePixelForOddSizes)
{
    // Halving an odd difference drops the fraction towards zero. For 697 the origin is 3 / 2 = 1,
    // so a click at (1, 1) meets pixel (0, 0) and one at (0, 0) misses the page. For 703 it is -3
    // / 2 = -1, so a click at (0, 0) meets pixel (1, 1). A case with negative pixel coordinates
    // means a miss.
    struct Case { int size; QPoint click; QPoint pixel; };
    for (const Case& c : {Case{697, {1, 1}, {0, 0}}, Case{697, {0, 0}, {-1, -1}}, Case{703, {0, 0}, {1, 1}}}) {
        SCOPED_TRACE(c.size);
        ProgramFolder folder;
        // One white page with a single outline pixel where the click must land.
        raster::Bitmap page(c.size, c.size, raster::HeldFormat{});
        // With every byte 0xFF the whole page is one white area, so a click anywhere on it can
        // fill, and no outline can be the cause of an unchanged page.
        std::fill(page.data().begin(), page.data().end(), std::uint8_t(0xFF));
        raster::writeBmpFile(page, (folder / "Images/p.bmp").string());
        Program program(folder);
        TfmMain& w = *program.main;
        clickAt(w.imgRuvaruzor, c.click);
        const bool inside = c.pixel.x() >= 0;
        // The paint colour is still white at this point. The fill must notice that it changes
        // nothing and leave the page unmodified.
        EXPECT_EQ(w.imgRuvaruzor->picture()->bitmap().modified(), false) << "white on white changes nothing";
        clickAt(w.imgCol2, {30, 30});
        clickAt(w.imgRuvaruzor, c.click);
        EXPECT_EQ(w.imgRuvaruzor->picture()->bitmap().modified(), inside);
        // A miss has no pixel to read, as (-1, -1) lies outside the bitmap.
        if (inside) {
            EXPECT_EQ(w.imgRuvaruzor->picture()->bitmap().pixel(c.pixel.x(), c.pixel.y()), kRed);
        }
    }
}

TEST(PageClick, ADoubleClickFillsOnceAndTheBrushPassesClicksOn)
{
    ProgramFolder folder;
    folder.addPage("a.bmp", 40, 30);
    Program program(folder);
    TfmMain& w = *program.main;
    int fills = 0;
    QObject::connect(w.imgRuvaruzor, &PictureControl::clicked, [&] { ++fills; });
    const QPoint origin = w.imgRuvaruzor->pictureOrigin();
    doubleClickAt(w.imgRuvaruzor, origin + QPoint(5, 5));
    EXPECT_EQ(fills, 1);

    // A click that lands on the brush colours the page under the hot spot.
    clickAt(w.imgCol6, {30, 30});
    // The brush is a child of the window while the target is known in view coordinates, so it has
    // to be mapped before move() can use it.
    const QPoint target = w.imgRuvaruzor->mapTo(&w, origin + QPoint(30, 20));
    w.imgPointer->move(target);
    // The brush now covers the target with its corner. It has to hand the click on to the page,
    // otherwise the picture following the cursor would block colouring.
    clickAt(w.imgPointer, {0, 0});
    EXPECT_EQ(pagePixel(w, origin.x() + 30, origin.y() + 20), raster::rgb(0, 1, 253));
}

TEST(PageClick, PagesThatAreNoBitmapReportAndStayUnchanged)
{
    ProgramFolder folder;
    // A one-entry icon: 2 x 2, 24 bits, white.
    testing_support::Bytes ico = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 24, 0};
    // The image takes a 40-byte header, two colour rows of 6 bytes padded to 8, and two mask rows
    // padded to 4 bytes, 64 in all. It starts at 22, after the 6-byte file header and one 16-byte
    // directory entry.
    const std::uint32_t size = 40 + 16 + 8, offset = 22;
    // Completes the directory entry with both values, low byte first: 64 is written as 64, 0, 0,
    // 0.
    for (std::uint32_t v : {size, offset})
        for (int i = 0; i < 4; ++i)
            ico.push_back(std::uint8_t(v >> (8 * i)));
    // An icon's header gives twice the real height, 4 instead of 2, because the colour rows and
    // the mask rows are counted together.
    const testing_support::Bytes header = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ico.insert(ico.end(), header.begin(), header.end());
    ico.insert(ico.end(), 16, 0xFF);
    // Zero mask bits make the four white pixels opaque.
    ico.insert(ico.end(), 8, 0);
    folder.addBytes("Images/i.ico", ico);
    Program program(folder);
    TfmMain& w = *program.main;
    ASSERT_TRUE(w.imgRuvaruzor->picture());
    const QPoint origin = w.imgRuvaruzor->pictureOrigin();
    // The second click must give the same single message, so the first failure may leave nothing
    // behind that changes or silences the next one.
    for (int i = 0; i < 2; ++i) {
        const QStringList shown = messagesDuring([&] { clickAt(w.imgRuvaruzor, origin); });
        EXPECT_EQ(shown, QStringList{"window_tests|Can only modify an image if it contains a bitmap.|3"});
    }
}

// ---------------------------------------------------------------- page steps

TEST(PageSteps, ForwardAndBackWrapAround)
{
    ProgramFolder folder;
    // Added out of order, so the expected sequence depends on sorting and not on the order of
    // creation.
    folder.addPages({"c.bmp", "a.bmp", "b.bmp"});
    Program program(folder);
    TfmMain& w = *program.main;
    QStringList seen{w.lFileName->text()};
    for (int i = 0; i < 3; ++i) {
        w.btnNextClick(w.btnNext);
        seen << w.lFileName->text();
    }
    w.btnPrevClick(w.btnPrev);
    seen << w.lFileName->text();
    EXPECT_EQ(seen, QStringList({"a.bmp", "b.bmp", "c.bmp", "a.bmp", "c.bmp"}));
    // PageIndex counts from 0, so c.bmp, the last of three, is 2.
    EXPECT_EQ(w.PageIndex, 2);
}

TEST(PageSteps, TwoWindowsKeepTheirOwnColourAndPage)
{
    ProgramFolder first, second;
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        first.addPage(name);
        second.addPage(name);
    }
    Program one(first), two(second);
    TfmMain& a = *one.main;
    TfmMain& b = *two.main;
    clickAt(a.imgCol2, {30, 30}); // red
    clickAt(b.imgCol6, {30, 30}); // blue
    a.btnNextClick(a.btnNext);
    a.btnNextClick(a.btnNext);
    // Stepping back from page 0 wraps to 2 and then goes to 1, while the other window went forward
    // to 2. The two indexes differ, so a shared one would show.
    b.btnPrevClick(b.btnPrev);
    b.btnPrevClick(b.btnPrev);
    EXPECT_EQ(a.PaintColor, kRed);
    EXPECT_EQ(b.PaintColor, raster::rgb(0, 1, 253));
    EXPECT_EQ(a.PageIndex, 2);
    EXPECT_EQ(b.PageIndex, 1);
    EXPECT_EQ(a.lFileName->text(), "c.bmp");
    EXPECT_EQ(b.lFileName->text(), "b.bmp");

    // Each window paints with its own colour and steps on from its own page.
    for (TfmMain* w : {&a, &b})
        clickAt(w->imgRuvaruzor, w->imgRuvaruzor->pictureOrigin() + QPoint(5, 5));
    EXPECT_EQ(pagePixel(a, a.imgRuvaruzor->pictureOrigin().x() + 5, a.imgRuvaruzor->pictureOrigin().y() + 5), kRed);
    EXPECT_EQ(pagePixel(b, b.imgRuvaruzor->pictureOrigin().x() + 5, b.imgRuvaruzor->pictureOrigin().y() + 5),
              raster::rgb(0, 1, 253));
    b.btnNextClick(b.btnNext);
    EXPECT_EQ(b.lFileName->text(), "c.bmp");
    EXPECT_EQ(a.lFileName->text(), "c.bmp");
    EXPECT_EQ(a.PageIndex, 2);
}

TEST(PageSteps, OrderIgnoresCaseAndReadsDigitsAsCharacters)
{
    ProgramFolder folder;
    folder.addPages({"page2.bmp", "Page3.bmp", "page10.bmp", ".hidden.bmp"});
    std::filesystem::create_directory(folder / "Images/folder.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    QStringList seen{w.lFileName->text()};
    for (int i = 0; i < 3; ++i) {
        w.btnNextClick(w.btnNext);
        seen << w.lFileName->text();
    }
    // Digits compare as characters, so "page10" comes before "page2". Case is ignored, as
    // otherwise the capital P would put Page3 first. Being back at page10 after three steps proves
    // that the list has just three entries: the dot file and the directory named folder.bmp are
    // not in it.
    EXPECT_EQ(seen, QStringList({"page10.bmp", "page2.bmp", "Page3.bmp", "page10.bmp"}));
}

TEST(PageSteps, AStepDiscardsColouringAlsoOnTheOnlyPage)
{
    ProgramFolder folder;
    folder.addPage("only.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    paintRedAt(w, {3, 3});
    const QPoint origin = w.imgRuvaruzor->pictureOrigin();
    EXPECT_EQ(pagePixel(w, origin.x() + 3, origin.y() + 3), kRed);
    // With one page the step wraps from index 0 to index 0. It must still bring the page back
    // uncoloured and not treat the unchanged index as nothing to do.
    w.btnPrevClick(w.btnPrev);
    EXPECT_EQ(pagePixel(w, origin.x() + 3, origin.y() + 3), raster::kWhite);
    EXPECT_EQ(w.lFileName->text(), "only.bmp");
    EXPECT_EQ(w.PageIndex, 0);
}

TEST(PageSteps, AnUnreadablePageIsReportedAndTheShownPageStays)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    folder.addBytes("Images/notes.txt", {'h', 'i'});
    folder.addPage("z.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    // Kept to compare identity: a failed step must leave this very Page object in the view, not an
    // equal one loaded again.
    pages::Page* shown = w.imgRuvaruzor->picture();
    // Sent as a real event, the way by which the ErrorHandler tests below show a thrown error
    // turning into a message.
    const QStringList messages = messagesDuring([&] { QTest::mouseClick(w.btnNext, Qt::LeftButton); });
    EXPECT_EQ(messages, QStringList{"window_tests|Unknown picture file extension (.txt)|3"});
    EXPECT_EQ(w.imgRuvaruzor->picture(), shown);
    EXPECT_EQ(w.lFileName->text(), "a.bmp");
    // The index has moved on to the unreadable file although the picture and label still belong to
    // a.bmp. That lets the next step reach z.bmp and not stick at the same file.
    EXPECT_EQ(w.PageIndex, 1);
    w.btnNextClick(w.btnNext);
    EXPECT_EQ(w.lFileName->text(), "z.bmp");
}

TEST(PageSteps, AVanishedPageIsNamedAndThePictureStays)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    folder.addPage("b.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    pages::Page* shown = w.imgRuvaruzor->picture();
    // Removed after the program has built its list, so the step still aims at a name that is gone.
    std::filesystem::remove(folder / "Images/b.bmp");
    const QStringList messages = messagesDuring([&] { w.btnNextClick(w.btnNext); });
    // The message carries the resolved path, so the expected text needs canonical() too; a
    // temporary folder reached through a symbolic link would otherwise not match.
    const QString path = QString::fromStdString(std::filesystem::canonical(folder / "Images").string()) + "/b.bmp";
    EXPECT_EQ(messages, QStringList{"window_tests|Invalid file " + path + "|0"});
    EXPECT_EQ(w.imgRuvaruzor->picture(), shown);
    // Unlike the unreadable file in the test above, a missing one does change the label, while the
    // old picture stays.
    EXPECT_EQ(w.lFileName->text(), "b.bmp");
}

TEST(PageSteps, APageDamagedOrReplacedAfterTheListingIsReportedNotFatal)
{
    ProgramFolder folder;
    folder.addPages({"a.bmp", "b.bmp", "c.bmp", "d.bmp"});
    Program program(folder);
    TfmMain& w = *program.main;
    pages::Page* shown = w.imgRuvaruzor->picture();
    // The two BMP headers take 14 + 40 = 54 bytes, which leaves 6 bytes of colour table, so
    // reading runs into the end of the file.
    std::filesystem::resize_file(folder / "Images/b.bmp", 60);               // cut in its colour table
    // Fifteen bytes are enough for the 14-byte file header, so this file is refused for its
    // content and gives a different message from the cut one.
    folder.addBytes("Images/c.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p', '!', '!', '!', '!', '!', '!'});
    std::filesystem::remove(folder / "Images/d.bmp");
    std::filesystem::create_directory(folder / "Images/d.bmp");             // a folder where the page was
    QStringList messages;
    for (int i = 0; i < 3; ++i)
        messages += messagesDuring([&] { QTest::mouseClick(w.btnNext, Qt::LeftButton); });
    const QString folderPath = QString::fromStdString(std::filesystem::canonical(folder / "Images").string());
    EXPECT_EQ(messages, QStringList({"window_tests|Stream read error.|3", "window_tests|Bitmap image is not valid.|3",
                                     "window_tests|Invalid file " + folderPath + "/d.bmp|0"}));
    EXPECT_EQ(w.imgRuvaruzor->picture(), shown);
    // Each of the three failed steps advanced the index, from 0 to 3, though the view still shows
    // a.bmp.
    EXPECT_EQ(w.PageIndex, 3);
}

TEST(PageSteps, WithoutPagesTheViewStaysEmptyAndNothingFails)
{
    for (bool folderExists : {true, false}) {
        ProgramFolder folder;
        // remove() deletes a directory only when it is empty, which Images is here because no page
        // was added.
        if (!folderExists)
            std::filesystem::remove(folder / "Images");
        QStringList messages;
        // The program is built inside the lambda so that messages shown during start are caught,
        // yet it must outlive the lambda for the steps below.
        std::unique_ptr<Program> program;
        messages = messagesDuring([&] { program = std::make_unique<Program>(folder); });
        TfmMain& w = *program->main;
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(w.lFileName->text(), "");
        EXPECT_FALSE(w.imgRuvaruzor->picture());
        w.btnNextClick(w.btnNext);
        w.btnPrevClick(w.btnPrev);
        clickAt(w.imgRuvaruzor, {350, 350});
        // Nothing here would answer a dialog, so without a page the save handler has to return
        // without waiting for one.
        w.btnSaveClick(w.btnSave);
        EXPECT_EQ(w.PaintColor, raster::kWhite);
        EXPECT_EQ(w.imgPointer->cursor().shape(), Qt::BlankCursor);
    }
}

// ---------------------------------------------------------------- saving

TEST(Saving, WritesTheColouredPageUnderTheProposedNameInTheSaveFolder)
{
    ProgramFolder folder;
    folder.addPage("cat.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    paintRedAt(w, {3, 3});
    const QPoint origin = w.imgRuvaruzor->pictureOrigin();
    QString proposed;
    // Answers the save dialog with the given name. The result is the folder the dialog opened in,
    // and the pointer receives the name it proposed before anything was typed.
    const QString opened = saveWith(w, "cat.bmp", &proposed);
    EXPECT_EQ(proposed, "cat.bmp");
    EXPECT_EQ(opened.toStdString(), std::filesystem::canonical(folder / "Save").string());
    const raster::Bitmap saved = raster::readBmpFile((folder / "Save/cat.bmp").string());
    EXPECT_EQ(saved.pixel(3, 3), kRed);
    // This pixel lies in another area of the page, so it is white in the first file and red after
    // the second save. The second check thus proves that the file was really written again.
    EXPECT_EQ(saved.pixel(30, 3), raster::kWhite);

    // Again after more colouring: replaced without a question; a bare name gains .bmp.
    clickAt(w.imgRuvaruzor, origin + QPoint(30, 3));
    saveWith(w, "cat.bmp");
    EXPECT_EQ(raster::readBmpFile((folder / "Save/cat.bmp").string()).pixel(30, 3), kRed);
    saveWith(w, "dog");
    EXPECT_TRUE(std::filesystem::exists(folder / "Save/dog.bmp"));
    EXPECT_EQ(w.lFileName->text(), "cat.bmp") << "saving changes nothing in the window";
}

TEST(Saving, TheFirstClickAfterSavingOverAFileActs)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    folder.addPage("b.bmp");
    // An existing file of the same name is what makes the dialog's completion list open while the
    // name is being typed.
    folder.addBytes("Save/a.bmp", {'o', 'l', 'd'});
    Program program(folder);
    TfmMain& w = *program.main;
    bool completionOpen = false;
    saveWith(w, "a.bmp", nullptr, &completionOpen);
    // Without an open list the rest would pass without testing anything, so the test stops here if
    // it did not appear.
    ASSERT_TRUE(completionOpen) << "Return must come while the completion list offers the name";
    EXPECT_NE(testing_support::readFile(folder / "Save/a.bmp"), testing_support::Bytes({'o', 'l', 'd'}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Through the window system, where an open popup would take the click.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.btnNext->geometry().center());
    // A leftover popup would swallow this click and the label would still say a.bmp.
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("b.bmp"));
}

TEST(Saving, CancelWritesNothingAndAReadOnlyTargetIsReported)
{
    ProgramFolder folder;
    folder.addPage("cat.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    // An empty name makes the helper cancel the dialog.
    saveWith(w, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder / "Save"));

    folder.addBytes("Save/cat.bmp", {'o', 'l', 'd'});
    // Takes away the right to write, so opening the target fails. This needs an ordinary account,
    // as root may write regardless of the permission bits.
    std::filesystem::permissions(folder / "Save/cat.bmp", std::filesystem::perms::owner_read);
    const QStringList messages = messagesDuring([&] { saveWith(w, "cat.bmp"); });
    ASSERT_EQ(messages.size(), 1);
    // The start and the end of the message are checked separately because the path between them
    // differs from run to run.
    EXPECT_TRUE(messages[0].contains("Cannot create file \"")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith("Permission denied.|3")) << messages[0].toStdString();
    // The old content must survive, so the failure has to come before the file is cut to zero
    // length.
    EXPECT_EQ(testing_support::readFile(folder / "Save/cat.bmp"), testing_support::Bytes({'o', 'l', 'd'}));
}

// ---------------------------------------------------------------- long sessions

// The picture an icon paints is cached under a key made from the icon: an icon made
// anew at every opening or paint leaves one more entry behind each time.
qint64 headerIconKey(QFileDialog& dialog)
{
    // Read as the header reads it: an icon, or else a picture made into one.
    const QVariant v = dialog.findChild<QTreeView*>("treeView")->model()->headerData(0, Qt::Horizontal, Qt::DecorationRole);
    // A QIcon made from a pixmap gets a new cache key each time. Two calls therefore agree only if
    // the model itself hands out the same ready-made icon, which is what the test below looks for.
    const QIcon icon = v.typeId() == QMetaType::QIcon ? v.value<QIcon>() : QIcon(v.value<QPixmap>());
    // Zero stands for no icon, so callers must rule it out before they take two equal keys as
    // proof of sharing.
    return icon.isNull() ? 0 : icon.cacheKey();
}

class ButtonIcons : public QProxyStyle {
public:
    // Answers yes to the one hint that decides whether a button box gives its buttons icons, and
    // leaves the rest to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

TEST(LongSessions, DialogsAndBoxesPaintTheSameIconsEveryTime)
{
    ProgramFolder folder;
    folder.addPage("cat.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    // One save is needed first, because the test then looks into the dialog that sdSaveFile points
    // to.
    saveWith(w, "cat.bmp");
    ASSERT_NE(w.sdSaveFile, nullptr);
    const qint64 header = headerIconKey(*w.sdSaveFile);
    EXPECT_NE(header, 0);
    EXPECT_EQ(headerIconKey(*w.sdSaveFile), header) << "the name column's header icon is made once";

    // Boxes with icons on their buttons, as desktop styles draw them; offscreen has none.
    ButtonIcons style;
    QList<qint64> okIcons;
    for (int n = 0; n < 2; ++n) {
        QMessageBox box;
        // Set before the OK button is added, since the button box asks for the hint when it
        // creates a button. setStyle() takes no ownership, so the style is declared outside the
        // loop and outlives both boxes.
        box.findChild<QDialogButtonBox*>()->setStyle(&style);
        box.setStandardButtons(QMessageBox::Ok);
        ui::shareOkIcon(box);
        okIcons << box.button(QMessageBox::Ok)->icon().cacheKey();
    }
    // Two missing icons would both give 0 and pass the comparison below, so 0 is excluded first.
    EXPECT_NE(okIcons[0], 0);
    EXPECT_EQ(okIcons[0], okIcons[1]) << "every box's OK button shares one icon";
}

// ---------------------------------------------------------------- the error handler

TEST(ErrorHandler, AddsAFullStopOnlyAfterLettersAndDigits)
{
    // The last character decides. "#53" ends in a digit and gains a stop, while ")", "!", a space
    // and an existing stop are left alone. Empty text has no last character and must come back
    // empty.
    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"Stream read error", "Stream read error."}, Case{"JPEG error #53", "JPEG error #53."},
                          Case{"Done.", "Done."}, Case{"(.txt)", "(.txt)"}, Case{"Oops!", "Oops!"},
                          Case{"space ", "space "}, Case{"", ""}})
        EXPECT_EQ(ui::withFullStop(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

// A widget whose paint throws what it is given, once armed.
class ThrowingPaint : public QWidget {
public:
    // Empty means a normal paint. The name hides QWidget::raise(), so within this class raise
    // refers to the function to run.
    std::function<void()> raise;
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (raise)
            raise();
    }
};

TEST(ErrorHandler, AnythingAHandlerThrowsIsShownAfterTheEventNotInsideIt)
{
    struct Case { const char* name; std::function<void()> raise; const char* shown; };
    const Case cases[] = {
        {"a library error", [] { throw std::runtime_error("Paint failed"); }, "window_tests|Paint failed.|3"},
        {"anything else", [] { throw 42; }, "window_tests|Unknown error.|3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowingPaint widget;
        widget.resize(50, 50);
        widget.show();
        // Gets the first paint over while raise is still empty, so the throw comes from the
        // repaint() below and from nowhere else.
        QApplication::processEvents();
        widget.raise = c.raise;
        // A box opened inside the paint would run its event loop there and be seen now.
        EXPECT_EQ(messagesDuring([&] { widget.repaint(); }), QStringList{});
        // Disarmed before events run again, because the message box may cause this widget to be
        // painted once more and a second throw would add a second message.
        widget.raise = nullptr;
        // The message was held back during the paint and appears once the event loop runs. The int
        // has no text to show, so it is reported as an unknown error.
        EXPECT_EQ(messagesDuring([] { QApplication::processEvents(); }), QStringList{c.shown});
    }
}

TEST(ErrorHandler, ExitClosesTheWindow)
{
    ProgramFolder folder;
    Program program(folder);
    TfmMain& w = *program.main;
    // Checked first so that the hidden window afterwards can be put down to the click on Exit.
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.btnExit, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
