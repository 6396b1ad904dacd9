// A photo of a drawing on a sheet of paper lying on a table becomes the page of the
// sheet alone, its perspective undone; every other picture is made as it is.
#include "colourart/sheet.h"
#include "import/helper/page_making.h"
#include "support/colour_scenes.h"
#include "support/ink_checks.h"
#include "support/ink_drawings.h"
#include "support/photographed_sheets.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using testing_support::InkDrawing;
using testing_support::Photographing;
using testing_support::SheetPhoto;

// The conversion gives one 32-bit word per pixel, and the row length is handed over in pixels, so
// bytes are divided by 4. The converted image has to stay alive during the call, because the
// search reads its memory directly.
std::optional<colourart::Sheet> sheetIn(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    return colourart::findSheet(reinterpret_cast<const std::uint32_t*>(argb.constBits()), argb.width(), argb.height(),
                                std::size_t(argb.bytesPerLine() / 4));
}

// Matches the start of a name and takes the first hit. Fatal assertions need a function returning
// void, so an unknown name records a failure and the first drawing stands in, which keeps the
// returned reference valid.
const InkDrawing& drawingNamed(const QString& start)
{
    const auto& drawings = testing_support::inkDrawings();
    const auto found = std::find_if(drawings.begin(), drawings.end(), [&](const InkDrawing& d) { return d.name.startsWith(start); });
    EXPECT_NE(found, drawings.end()) << start.toStdString();
    return found != drawings.end() ? *found : drawings.front();
}

TEST(SheetInAPhoto, IsFoundWithinAFewPixelsOfItsCornersWithItsOwnProportions)
{
    const struct {
        const char* name;
        Photographing how;
        bool upright = false; // the photo taken with the phone held upright: the sheet across it
    } cases[] = {
        {"square on", {.turn = 0, .slant = 0.0}},
        {"slanted", {.turn = 0, .slant = 0.05}},
        {"turned clockwise, beside a mug", {.turn = 6, .slant = 0.03, .mug = true}},
        {"turned anticlockwise, slanted", {.turn = -4, .slant = 0.04}},
        {"in an upright photo", {.turn = 3, .slant = 0.03, .mug = true}, true},
        {"on a floor of light oak", {.turn = -2, .slant = 0.04, .wood = QColor(215, 175, 125)}},
    };
    const InkDrawing& drawing = drawingNamed(QStringLiteral("black fills among lines 8"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetPhoto photo = testing_support::photographedDrawing(drawing, c.how);
        std::array<QPointF, 4> corners = photo.corners; // top left, top right, bottom right, bottom left in the photo
        if (c.upright) { // turned a quarter clockwise: the drawing's bottom left corner is now the top left
            // The height is read before the image is turned, since the turn swaps the sides. A
            // quarter turn clockwise takes (x, y) to (height - 1 - y, x): in a photo 1200 high, a
            // bottom left corner at (200, 1000) moves to (199, 200).
            const int height = photo.image.height();
            photo.image = photo.image.transformed(QTransform().rotate(90));
            for (std::size_t i = 0; i < 4; ++i) {
                // Steps one corner back, so that the list again starts at the top left: new
                // corners 0, 1, 2, 3 come from old corners 3, 0, 1, 2.
                const QPointF p = photo.corners[(i + 3) % 4];
                corners[i] = QPointF(height - 1 - p.y(), p.x());
            }
        }
        const std::optional<colourart::Sheet> sheet = sheetIn(photo.image);
        // Stops the test before the empty optional would be read, so the cases after a failing one
        // do not run.
        ASSERT_TRUE(sheet.has_value());
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("corner " + std::to_string(i));
            // Corners are compared index by index, so the right four points in another order fail
            // too.
            EXPECT_NEAR(sheet->corners[i].x, corners[i].x(), 2.0);
            EXPECT_NEAR(sheet->corners[i].y, corners[i].y(), 2.0);
        }
        const double proportion = double(sheet->width) / sheet->height;
        // A sheet lying across has width over height of about 1.414. In the upright photo the
        // found sheet is taller than wide, about 0.707, and the inverse brings it back to the same
        // number.
        EXPECT_NEAR(c.upright ? 1 / proportion : proportion, std::numbers::sqrt2, 0.01) << "an A4 sheet";
    }
}

// A picture that is not a sheet on a table, drawn at 1600 × 1200.
QImage drawn(const std::function<void(QPainter&)>& paint)
{
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(QColor(70, 50, 35));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen and brush are set before the callback runs, so a caller gets a borderless off-white
    // shape on dark brown unless it sets its own brush, as the pink card does.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 240));
    paint(p);
    return picture;
}

TEST(SheetInAPhoto, NoneIsFoundWherePaperFillsTheFrameOrNoSheetLiesInThePicture)
{
    struct Case {
        QString name;
        QImage picture;
    };
    std::vector<Case> cases;
    for (const InkDrawing& drawing : testing_support::inkDrawings()) {
        cases.push_back({drawing.name + QStringLiteral(", photographed filling the frame"),
                         testing_support::photographedDrawing(drawing, {.onTable = false, .slant = 0.04}).image});
        cases.push_back({drawing.name + QStringLiteral(", scanned"),
                         testing_support::inkPicture(drawing, testing_support::Rendering::Scan).image});
    }
    for (const testing_support::ColourScene& scene : testing_support::colourScenes())
        cases.push_back({scene.name, testing_support::colourPicture(scene, 1200, 80)});
    // The plate covers about a third of the picture, so it has the size and colour of paper but no
    // corners.
    cases.push_back({QStringLiteral("a white plate on a table"), drawn([](QPainter& p) { p.drawEllipse(QPointF(800, 600), 450, 450); })});
    // Straight edges and four corners, but just 420 × 300 of 1600 × 1200, under 7% of the picture.
    cases.push_back({QStringLiteral("a small card on a table"), drawn([](QPainter& p) { p.drawRect(QRectF(600, 450, 420, 300)); })});
    // The rectangle ends at x = 1700 in a picture 1600 wide, so its two right corners are not in
    // view.
    cases.push_back({QStringLiteral("a sheet running out of the frame"), drawn([](QPainter& p) { p.drawRect(QRectF(300, 200, 1400, 800)); })});
    // The notch in the bottom edge is 400 wide and 400 high, a tenth of the sheet's area, while
    // its four outer corners stay where they were. Corners alone must therefore not be enough for
    // a sheet.
    cases.push_back({QStringLiteral("a sheet with a piece torn out"), drawn([](QPainter& p) {
                         p.drawPolygon(QPolygonF({{300, 200}, {1300, 200}, {1300, 1000}, {1000, 1000}, {800, 600}, {600, 1000}, {300, 1000}}));
                     })});
    // Large, whole and rectangular, so its colour is what sets it apart from a sheet.
    cases.push_back({QStringLiteral("a pink card on a table"), drawn([](QPainter& p) {
                         p.setBrush(QColor(250, 170, 200));
                         p.drawRect(QRectF(300, 200, 1000, 750));
                     })});
    for (const Case& c : cases)
        EXPECT_FALSE(sheetIn(c.picture).has_value()) << c.name.toStdString();
}

// The page of a drawing photographed on a table holds the sheet alone, in its own
// proportions: its border is paper, nothing of the table, and the drawing is kept as
// a drawing's page keeps it.
void expectSheetAlone(const InkDrawing& drawing, const SheetPhoto& photo, raster::Bitmap page)
{
    const QSize size(page.width(), page.height());
    // A failure here returns from this helper alone; the calling test goes on with its next
    // drawing.
    ASSERT_NEAR(double(size.width()) / size.height(), photo.sheetSize.width() / photo.sheetSize.height(), 0.01);
    page.convertTo24Bits();
    // The band is 4% of the page's width on all four sides: on a page 1000 wide it is 40 px, so
    // columns 0 to 39 and 960 to 999 belong to it.
    const int border = size.width() / 25;
    long borderBlack = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (std::min({x, y, size.width() - 1 - x, size.height() - 1 - y}) < border)
                borderBlack += page.pixel(x, y) == raster::kBlack;
    EXPECT_EQ(borderBlack, 0) << "the page's border is paper, nothing of the table";

    const double cut = colourart::kSheetEdgeCut;
    // The transforms apply from left to right: drawing to sheet, then the cut margin shifted away,
    // then what remains stretched over the page. With a cut of 0.01, a sheet 200 wide and a page
    // 980 wide, x = 2 lands on 0 and x = 198 on 980. This has to agree with the margin the import
    // trims, or the drawing is looked for in the wrong place.
    const QTransform toPage = photo.drawingToSheet *
                              QTransform::fromTranslate(-cut * photo.sheetSize.width(), -cut * photo.sheetSize.height()) *
                              QTransform::fromScale(size.width() / (photo.sheetSize.width() * (1 - 2 * cut)),
                                                    size.height() / (photo.sheetSize.height() * (1 - 2 * cut)));
    testing_support::expectInkDrawingKept(drawing, toPage, page);
}

TEST(SheetInAPhoto, OnATableItsPageIsTheDrawingOnTheSheetAlone)
{
    const struct {
        const char* drawing;
        Photographing how;
    } cases[] = {
        {"black fills among lines 8", {.turn = 5, .slant = 0.03, .mug = true}},
        {"outlines 4", {.turn = -3, .slant = 0.05}},
        {"a large black fill", {.turn = 2, .slant = 0.02, .mug = true}},
        {"outlines 8", {.turn = 1, .slant = 0.04, .wood = QColor(215, 175, 125)}},
    };
    for (const auto& c : cases) {
        const InkDrawing& drawing = drawingNamed(QString::fromLatin1(c.drawing));
        SCOPED_TRACE(drawing.name.toStdString());
        const SheetPhoto photo = testing_support::photographedDrawing(drawing, c.how);
        // Runs the importer's own page making on the photo, so finding the sheet, straightening it
        // and drawing the page are tested together.
        expectSheetAlone(drawing, photo, importer::colouringPage(photo.image));
    }
}

} // namespace
