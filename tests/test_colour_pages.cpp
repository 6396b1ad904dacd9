// Colour pictures become colouring pages: every area of a known colour scene, drawn
// clean or saved as a poor JPEG, large or small, must come out as one area that a
// single click fills, never shared with an area of another colour; black stays black,
// and no page is blank or a blot.
#include "colourart/page_mask.h"
#include "import/helper/page_making.h"
#include "lineart/line_art.h"
#include "raster/fill.h"
#include "support/colour_scenes.h"
#include "support/line_drawing.h"
#include "support/paths.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

using testing_support::ColourScene;

// An area of the scene as the page must show it: its pixels well inside its outline.
struct Judged {
    // Looked up again among the scene's areas when its border is checked, so it must match the
    // scene's own name, or be "background".
    std::string name;
    // Greyscale, non-zero where a pixel counts as the area's.
    QImage interior;
    // Counted from the interior only once all areas are gathered; until then it is 0.
    long size = 0;
    bool black = false;
};

// Reads one byte per pixel and checks no bounds, so masks must be 8-bit greyscale and the position
// must lie within them.
bool inside(const QImage& mask, int x, int y) { return mask.constScanLine(y)[x] != 0; }

// Adds up what the callback returns for each pixel; a bool counts as 0 or 1, so a condition gives
// the number of pixels that meet it.
template <typename Count>
long countPixels(QSize size, Count count)
{
    long n = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            n += count(x, y);
    return n;
}

// Every area of the scene, and the background: what no area or shadow comes near.
std::vector<Judged> judgedAreas(const ColourScene& scene, QSize size)
{
    // Half the drawn outline, scaled to the page, and 3 pixels to spare: an outline 6 page pixels
    // wide gives 3 + 3 = 6.
    const double inset = 3 + scene.outline * size.width() / ColourScene::kWidth / 2;
    std::vector<Judged> areas;
    // The masks that the background must keep clear of, starting with the loose shapes grown by 3
    // pixels.
    std::vector<QImage> near = {testing_support::areaMask(scene.loose, size, 3)};
    for (const ColourScene::Area& area : scene.areas) {
        // Shrunk, so that the line along the border is not counted against the area. A black area
        // merges with its outline and needs only 2 pixels off.
        areas.push_back({area.name.toStdString(), testing_support::areaMask(area.path, size, -(area.black ? 2 : inset)), 0,
                         area.black});
        // The same area grown by as much as its interior is shrunk: the band between the two
        // belongs neither to the area nor to the background.
        near.push_back(testing_support::areaMask(area.path, size, inset));
    }
    QImage background(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            background.scanLine(y)[x] = std::none_of(near.begin(), near.end(), [&](const QImage& m) { return inside(m, x, y); }) ? 255 : 0;
    areas.push_back({"background", background});
    // Runs after the background has been added, so that it gets a size as well.
    for (Judged& area : areas)
        area.size = countPixels(size, [&](int x, int y) { return inside(area.interior, x, y); });
    return areas;
}

// The best one click does in an area: tries its white pieces until one covers 95 % of
// it, so that a crumb cut off by a stray line does not decide.
struct Click {
    raster::Bitmap filled;
    long covered = 0;
};

// Keeps two kinds of copy: one gathers every fill tried, so that no white piece is tried twice,
// and a fresh one for each click shows that click's fill alone. The caller needs the latter to see
// what else the click reached.
Click bestClick(const raster::Bitmap& page, const Judged& area)
{
    // Neither the white nor the black of the page, so a filled pixel can be told by its colour
    // alone.
    const raster::TColor mark = raster::rgb(250, 20, 20);
    const QSize size(page.width(), page.height());
    Click best{page};
    raster::Bitmap tried = page;
    // Whole numbers keep the limit exact: for an area of 200 pixels the search ends once 190 are
    // covered, as 19000 < 19000 is false. If no white pixel is found, the page comes back unfilled
    // with 0 covered.
    for (int y = 0; y < size.height() && best.covered * 100 < area.size * 95; ++y)
        for (int x = 0; x < size.width() && best.covered * 100 < area.size * 95; ++x) {
            // A pixel marked by an earlier try is no longer white, so each piece costs one pair of
            // fills, however many pixels it has.
            if (!inside(area.interior, x, y) || tried.pixel(x, y) != raster::kWhite)
                continue;
            raster::surfaceFill(tried, x, y, raster::kWhite, mark);
            Click click{page};
            raster::surfaceFill(click.filled, x, y, raster::kWhite, mark);
            // Only pixels of the interior count here; what the fill covers elsewhere stays in the
            // bitmap for the caller to judge.
            click.covered = countPixels(size, [&](int xx, int yy) { return inside(area.interior, xx, yy) && click.filled.pixel(xx, yy) == mark; });
            if (click.covered > best.covered)
                best = std::move(click);
        }
    return best;
}

// Checks one page against its scene, first the shadows and lines and then each area by a click.
// The page comes by value because it is converted here.
void expectAreasKept(const ColourScene& scene, raster::Bitmap page)
{
    // With 24 bits a pixel holds its own colour, so the red mark of a click reads back exactly as
    // it was written.
    page.convertTo24Bits();
    const QSize size(page.width(), page.height());
    if (!scene.loose.isEmpty()) {
        const QImage shadow = testing_support::areaMask(scene.loose, size, 0);
        const long all = countPixels(size, [&](int x, int y) { return inside(shadow, x, y); });
        // Up to a fifth of the shadow may be black, since outlines of the shapes can run through
        // it: 200 pixels of 1000 pass, 201 do not.
        const long black = countPixels(size, [&](int x, int y) { return inside(shadow, x, y) && page.pixel(x, y) == raster::kBlack; });
        EXPECT_LE(black * 5, all) << "a shadow is never a black blot (" << black << " of " << all << ")";
    }
    if (scene.shadow) { // off the outlines of the shapes that cast it, hardly a speck: no nubs, no second line
        const QImage shadow = testing_support::areaMask(scene.loose, size, 0);
        std::vector<QImage> shapes;
        // Grown by 4 pixels, so that the ink of a shape's own outline is not taken for ink of the
        // shadow.
        for (const ColourScene::Area& area : scene.areas)
            shapes.push_back(testing_support::areaMask(area.path, size, 4));
        const long all = countPixels(size, [&](int x, int y) { return inside(shadow, x, y); });
        const long off = countPixels(size, [&](int x, int y) {
            return inside(shadow, x, y) && page.pixel(x, y) == raster::kBlack &&
                   std::none_of(shapes.begin(), shapes.end(), [&](const QImage& m) { return inside(m, x, y); });
        });
        // One pixel in a thousand is let through: a shadow of 20000 pixels may hold 20 black ones
        // off the outlines.
        EXPECT_LE(off * 1000, all) << "black in a shadow, off the outlines (" << off << " of " << all << ")";
    }
    for (const QPainterPath& stroke : scene.strokes) {
        // From scene units to page pixels; one factor serves both directions.
        const double scale = size.width() / ColourScene::kWidth;
        int black = 0;
        // Takes 101 points from end to end, both included, of which 90 must be black. The points
        // are not clamped, so a stroke must lie within the page.
        for (int i = 0; i <= 100; ++i) {
            const QPointF at = stroke.pointAtPercent(i / 100.0) * scale;
            black += page.pixel(int(at.x()), int(at.y())) == raster::kBlack;
        }
        EXPECT_GE(black, 90) << "a line drawn in a dark colour is a black line";
    }
    std::vector<QPainterPath> outlines = scene.strokes; // across each, one line
    // Without a drawn outline the areas' borders are left out here; the ring check further down
    // looks at those.
    if (scene.outline > 0)
        for (const ColourScene::Area& area : scene.areas)
            outlines.push_back(area.path);
    for (const QPainterPath& outline : outlines) {
        // How far to look to either side: half the outline and 10 pixels more, so 13 for an
        // outline 6 pixels wide.
        const double scale = size.width() / ColourScene::kWidth, reach = scene.outline * scale / 2 + 10;
        int slivers = 0;
        // Twice the reach as a share of the path's length on the page: a reach of 13 on a path of
        // 1300 pixels gives 0.02.
        const double aside = 2 * reach / (outline.length() * scale); // of the length
        for (int i = 0; i < 200; ++i) {
            const double t = i / 200.0;
            auto turn = [&](double a, double b) {
                // The remainder brings the difference into -180 to 180, so directions of 359 and 1
                // degrees differ by 2, not 358.
                return std::abs(std::remainder(outline.angleAtPercent(a) - outline.angleAtPercent(b), 360));
            };
            // Clamped because a place along a path is given from 0 to 1; near an end the
            // comparison spans a shorter stretch.
            if (turn(std::max(0.0, t - aside), std::min(1.0, t + aside)) > 20)
                continue; // at a corner the line across meets the other side
            const QPointF at = outline.pointAtPercent(t) * scale;
            const double angle = outline.angleAtPercent(t) * M_PI / 180;
            const QPointF across(std::sin(angle), std::cos(angle)); // angles go anticlockwise, y down
            std::string seen;
            // Steps of half a pixel, so two characters stand for about one pixel. Points beyond
            // the page add nothing to the string.
            for (double d = -reach; d <= reach; d += 0.5) {
                const QPoint p = (at + d * across).toPoint();
                if (p.x() >= 0 && p.y() >= 0 && p.x() < size.width() && p.y() < size.height())
                    seen += page.pixel(p.x(), p.y()) == raster::kBlack ? '#' : '.';
            }
            // A gap counts only if black follows it. In "..####......####.." the first gap starts
            // at 6 and ends at 12, so it is 6 characters or 3 pixels wide: a sliver. A single
            // solid line has no gap before its last '#', and a wide gap is a real area between two
            // lines.
            const std::size_t first = seen.find('#'), last = seen.rfind('#');
            if (first != std::string::npos && seen.find('.', first) < last)
                slivers += seen.find('#', seen.find('.', first)) - seen.find('.', first) <= 8; // 4 pixels in half steps
        }
        // Of up to 200 places, 4 may show a narrow gap.
        EXPECT_LE(slivers, 4) << "a white sliver runs along an outline between two lines";
    }
    for (const QPainterPath& part : scene.thin) {
        const double scale = size.width() / ColourScene::kWidth;
        int near = 0;
        for (int i = 0; i <= 100; ++i) {
            const QPoint at = (part.pointAtPercent(i / 100.0) * scale).toPoint();
            bool ink = false;
            // Accepts ink up to 2 pixels left or right, so that both a line on the part and
            // outlines close beside it pass. Only the column is clamped; the row must lie on the
            // page.
            for (int d = -2; d <= 2; ++d)
                ink |= page.pixel(std::clamp(at.x() + d, 0, size.width() - 1), at.y()) == raster::kBlack;
            near += ink;
        }
        EXPECT_GE(near, 95) << "a thin part is a line or outlined on both sides";
    }
    // A mask of the thin parts, left out when the ink along an area's border is measured, as their
    // lines would count against the border's own.
    QImage thinParts(size, QImage::Format_Grayscale8); // lines of the page wherever they border an area
    thinParts.fill(0);
    {
        // The inner block ends the painter before the mask is read.
        QPainter p(&thinParts);
        p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap));
        // The path is scaled rather than the painter, so the pen stays 14 page pixels wide
        // whatever the scale.
        for (const QPainterPath& part : scene.thin)
            p.drawPath(QTransform::fromScale(size.width() / ColourScene::kWidth, size.width() / ColourScene::kWidth).map(part));
    }
    const std::vector<Judged> areas = judgedAreas(scene, size);
    for (const Judged& area : areas) {
        SCOPED_TRACE(area.name);
        // An empty interior would pass the percentage checks below with 0 >= 0, so it ends the
        // check of this scene at once.
        ASSERT_GT(area.size, 0);
        if (area.black) {
            // Black areas have no white to click in, so their ink is counted instead and the click
            // is skipped.
            const long dark = countPixels(size, [&](int x, int y) { return inside(area.interior, x, y) && page.pixel(x, y) == raster::kBlack; });
            EXPECT_GE(dark * 100, area.size * 99) << "black stays black";
            continue;
        }
        if (scene.outline == 0 && area.name != "background") {
            // Where no outline was drawn, the page's own is a thin line along the border.
            const QPainterPath& path = std::find_if(scene.areas.begin(), scene.areas.end(), [&](const ColourScene::Area& a) {
                                           // Always found: every judged area but the background
                                           // took its name from this list, and the background is
                                           // excluded above.
                                           return a.name.toStdString() == area.name;
                                       })->path;
            // The two masks leave a ring of about 8 pixels, 4 on each side of the border. With at
            // most 40 % of it black, the line is about 3 pixels wide on average.
            const QImage outer = testing_support::areaMask(path, size, 4), inner = testing_support::areaMask(path, size, -4);
            auto onRing = [&](int x, int y) { return inside(outer, x, y) && !inside(inner, x, y) && !inside(thinParts, x, y); };
            const long ring = countPixels(size, onRing);
            const long black = countPixels(size, [&](int x, int y) { return onRing(x, y) && page.pixel(x, y) == raster::kBlack; });
            EXPECT_LE(black * 10, ring * 4) << "a thin outline: " << black << " of the " << ring << " pixels along the border are black";
        }
        const Click click = bestClick(page, area);
        // The search stops at the same 95 %, so a click that ended it early passes here too.
        EXPECT_GE(click.covered * 100, area.size * 95) << "one click fills the area (" << click.covered << " of " << area.size << ")";
        for (const Judged& other : areas) {
            if (&other == &area || other.black)
                continue;
            // Counts pixels the click changed. A leak into another area shows here even when the
            // clicked area itself is well filled; up to 1 % of the other area is let through.
            const long shared = countPixels(size, [&](int x, int y) { return inside(other.interior, x, y) && click.filled.pixel(x, y) != page.pixel(x, y); });
            EXPECT_LE(shared * 100, other.size) << "the click also fills " << other.name;
        }
    }
}

// Runs each scene through the importer at each size. Photos are only checked for the amount of
// ink; drawn scenes also have their areas checked.
TEST(ColourPages, EveryAreaOfAColourSceneIsOneAreaOfItsOwn)
{
    struct Size {
        // A quality of 0 stands for a picture that is not saved as a JPEG.
        int width, jpegQuality;
    };
    // Small pictures are grown to the page, and a poor JPEG of one is the hardest case.
    const Size sizes[] = {{1200, 0}, {1200, 50}, {500, 50}};
    for (const ColourScene& scene : testing_support::colourScenes())
        for (const Size& size : sizes) {
            if (scene.transparent && size.jpegQuality)
                continue; // a JPEG holds no transparency
            SCOPED_TRACE(scene.name.toStdString() + ", " + std::to_string(size.width) + " pixels wide" +
                         (size.jpegQuality ? ", JPEG at quality 50" : ""));
            const raster::Bitmap page = importer::colouringPage(testing_support::colourPicture(scene, size.width, size.jpegQuality));
            // The checks that follow scale the scene by the page's width, so a page of another
            // width ends the test.
            ASSERT_EQ(page.width(), lineart::kPageSide);
            const double ink = double(countPixels({page.width(), page.height()}, [&](int x, int y) { return page.pixel(x, y) == raster::kBlack; })) /
                               (double(page.width()) * page.height());
            // On a page of 700 × 525 = 367500 pixels the limits are about 1100 and 128600 black
            // ones.
            EXPECT_GE(ink, 0.003) << "the page is not blank";
            EXPECT_LE(ink, 0.35) << "the page is not a blot";
            if (!scene.photo)
                expectAreasKept(scene, page);
        }
}

// A picture drawn in page pixels, 700 × 525, on white.
QImage pagePicture(const std::function<void(QPainter&)>& paint)
{
    QImage image(lineart::kPageSide, lineart::kPageSide * 3 / 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Edges between colours get blended pixels, as in a real drawing, instead of a clean step.
    p.setRenderHint(QPainter::Antialiasing);
    // Without a pen a shape covers just its own geometry, so the part passed to clickAt matches
    // what was painted.
    p.setPen(Qt::NoPen);
    paint(p);
    return image;
}

// The pixels of `part` (page pixels) that one click at `at` fills, and those outside it
// (`part` grown by `margin`) that the same click fills.
struct Spill {
    // Pixels between the shrunk and the grown part are in none of these, since the page's line may
    // run anywhere there.
    long inside = 0, size = 0, outside = 0;
};

// A click that lands on anything but white fills nothing: both fill counts stay 0, and the
// caller's check of the inside then fails.
Spill clickAt(const raster::Bitmap& page, QPointF at, const QPainterPath& part, double inset, double margin)
{
    const QSize size(page.width(), page.height());
    // The part is already in page pixels, hence the transform that changes nothing.
    const QImage interior = testing_support::pathMask(part, QTransform(), size, -inset);
    const QImage near = testing_support::pathMask(part, QTransform(), size, margin);
    raster::Bitmap filled = page;
    const raster::TColor mark = raster::rgb(250, 20, 20);
    if (page.pixel(int(at.x()), int(at.y())) == raster::kWhite)
        raster::surfaceFill(filled, int(at.x()), int(at.y()), raster::kWhite, mark);
    Spill spill;
    spill.size = countPixels(size, [&](int x, int y) { return inside(interior, x, y); });
    spill.inside = countPixels(size, [&](int x, int y) { return inside(interior, x, y) && filled.pixel(x, y) == mark; });
    spill.outside = countPixels(size, [&](int x, int y) { return !inside(near, x, y) && filled.pixel(x, y) == mark; });
    return spill;
}

TEST(ColourPages, ADarkBandRoundAShapeIsOneLineAtItsBorderAndADarkPartOfItsOwnIsAnArea)
{
    // A rounded box outlined by a band drawn inside its border: brown on orange and grey
    // on yellow are plainly other colours, dark blue on light blue is a shade of it.
    const QRectF box(150, 100, 400, 320);
    // The ground matters too: on the green field the band has a colour on both sides, not white
    // paper on one.
    const struct {
        const char* what;
        QColor band, fill, ground;
    } outlines[] = {
        {"dark brown round orange", QColor(110, 60, 25), QColor(240, 150, 60), Qt::white},
        {"dark grey round yellow", QColor(75, 75, 80), QColor(250, 215, 60), Qt::white},
        {"dark blue round light blue", QColor(40, 100, 170), QColor(80, 150, 225), Qt::white},
        {"dark brown round orange on a green field", QColor(110, 60, 25), QColor(240, 150, 60), QColor(170, 220, 140)},
    };
    for (const auto& o : outlines)
        for (const double width : {3.0, 6.0, 10.0, 14.0, 20.0}) {
            SCOPED_TRACE(std::string(o.what) + ", " + std::to_string(int(width)) + " pixels wide");
            // The corner radius shrinks along with the band, so the band keeps its width round the
            // corners: 30 outside and a width of 10 give 20 inside.
            const QPainterPath inner = testing_support::rect(box.x() + width, box.y() + width, box.width() - 2 * width,
                                                             box.height() - 2 * width, std::max(4.0, 30 - width));
            const raster::Bitmap page = importer::colouringPage(pagePicture([&](QPainter& p) {
                // Painted from the back forwards: the ground, the whole box in the band's colour,
                // then the fill, which leaves only the band showing round it.
                p.fillRect(QRectF(20, 20, 660, 485), o.ground);
                p.fillPath(testing_support::rect(box.x(), box.y(), box.width(), box.height(), 30), o.band);
                p.fillPath(inner, o.fill);
            }));
            // Across each side at three places, from the ground into the shape: white,
            // one black line, white; never a second line with a strip between.
            for (const double along : {0.25, 0.5, 0.75})
                for (const auto& [from, step] : {std::pair{QPointF(box.left() - 12, box.top() + along * box.height()), QPointF(1, 0)},
                                                 std::pair{QPointF(box.right() + 12, box.top() + along * box.height()), QPointF(-1, 0)},
                                                 std::pair{QPointF(box.left() + along * box.width(), box.top() - 12), QPointF(0, 1)},
                                                 std::pair{QPointF(box.left() + along * box.width(), box.bottom() + 12), QPointF(0, -1)}}) {
                    std::string seen;
                    // Starts 12 pixels outside the box and ends 12 past the band: for a width of
                    // 10 the band lies from 12 to 22 and the walk ends at 34.
                    for (double d = 0; d <= width + 24; d += 1) {
                        const QPointF at = from + d * step;
                        const char c = page.pixel(int(at.x()), int(at.y())) == raster::kBlack ? '#' : '.';
                        // Runs of one kind shrink to one character, so the thickness of the line
                        // does not matter but the number of lines does: two of them would read
                        // ".#.#.".
                        if (seen.empty() || seen.back() != c)
                            seen += c;
                    }
                    EXPECT_EQ(seen, ".#.") << "across the band from (" << from.x() << ", " << from.y() << ")";
                }
            // The margin reaches across the band and 4 pixels beyond the box, so the line may lie
            // at either edge of the band without its inside counting as spilt.
            const Spill spill = clickAt(page, box.center(), inner, 3, width + 4);
            EXPECT_GE(spill.inside * 100, spill.size * 98) << "one click fills the shape";
            EXPECT_EQ(spill.outside, 0) << "and nothing outside it";
        }

    // Dark parts that cross a shape or stand alone, or that are as broad as what they
    // surround: areas of their own.
    QPainterPath centre(QPointF(150, 330));
    // Runs from the left side of the field to the right, so the road divides it.
    centre.cubicTo(300, 200, 400, 420, 550, 260);
    const QPainterPath road = [&centre] {
        QPainterPathStroker stroker;
        stroker.setWidth(20);
        stroker.setCapStyle(Qt::FlatCap);
        // The stroke's flat ends are square to the curve, not to the field, so they are cut to the
        // field's sides.
        return stroker.createStroke(centre).intersected(testing_support::rect(150, 100, 400, 320));
    }();
    const struct {
        const char* what;
        // May refer to the road by reference, as the road is declared before this array and
        // outlives it.
        std::function<void(QPainter&)> paint;
        QPainterPath part;
        QPointF click;
    } areas[] = {
        {"a dark brown belt across an orange body",
         [](QPainter& p) {
             p.fillPath(testing_support::rect(150, 100, 400, 320, 30), QColor(240, 150, 60));
             p.fillRect(QRectF(150, 250, 400, 20), QColor(110, 60, 25));
         },
         testing_support::rect(150, 250, 400, 20), QPointF(350, 260)},
        {"a dark red stripe across a yellow flag",
         [](QPainter& p) {
             p.fillRect(QRectF(150, 100, 400, 240), QColor(250, 215, 60));
             p.fillRect(QRectF(150, 210, 400, 20), QColor(150, 30, 40));
         },
         testing_support::rect(150, 210, 400, 20), QPointF(350, 220)},
        {"a grey road winding across a green field",
         [&road](QPainter& p) {
             p.fillRect(QRectF(150, 100, 400, 320), QColor(120, 200, 90));
             p.fillPath(road, QColor(95, 95, 100));
         },
         road, centre.pointAtPercent(0.5)},
        {"a dark brown tyre as broad as the white hub it surrounds",
         [](QPainter& p) {
             // The hub is painted over the disc, leaving a ring 20 pixels broad. The click at y =
             // 230 is 30 above the centre, midway between the radii 20 and 40.
             p.fillPath(testing_support::disc(350, 260, 40), QColor(110, 60, 25));
             p.fillPath(testing_support::disc(350, 260, 20), QColor(235, 235, 235));
         },
         testing_support::disc(350, 260, 40).subtracted(testing_support::disc(350, 260, 20)), QPointF(350, 230)},
    };
    for (const auto& a : areas) {
        SCOPED_TRACE(a.what);
        const raster::Bitmap page = importer::colouringPage(pagePicture(a.paint));
        // With 3 pixels off each side, a belt 20 pixels high is judged on its middle 14.
        const Spill spill = clickAt(page, a.click, a.part, 3, 4);
        EXPECT_GE(spill.inside * 100, spill.size * 90) << "one click fills the part";
        // Measured against the part, not the page: for the belt, about 394 × 14 = 5516 pixels,
        // some 55 may be filled elsewhere.
        EXPECT_LE(spill.outside * 100, spill.size) << "and hardly anything beside it";
    }
}

// Feeds the mask maker raw pixels without the importer, to check that extreme shapes and contents
// still give a mask of the right size and values.
TEST(ColourPages, PicturesOfAFewPixelsOrOneRowBecomePagesOfTheirFittedSize)
{
    // A picture under three pixels a side is all border to the watershed.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 3}, {5000, 1}, {2, 1400}, {31, 17}};
    // A fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(9);
    for (const auto& size : sizes)
        for (const std::uint32_t kind : {0u, 0xff000000u, 0x80ff00ffu, 1u}) { // transparent, black, half pink, noise
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", pixels " + std::to_string(kind));
            std::vector<std::uint32_t> pixels(std::size_t(size.width) * std::size_t(size.height), kind);
            // Here 1 is only a sign for noise; each pixel is replaced by a random one, its alpha
            // included.
            if (kind == 1)
                for (std::uint32_t& p : pixels)
                    p = std::uint32_t(random());
            const lineart::Plane mask = colourart::pageMask(pixels.data(), size.width, size.height, std::size_t(size.width));
            // The expected size comes from the line art's own fitting rule, so the mask must agree
            // with that rule and not with numbers kept here.
            const lineart::Size fit = lineart::fittedSize(size.width, size.height);
            EXPECT_EQ(mask.width, fit.width);
            EXPECT_EQ(mask.height, fit.height);
            // The mask holds only 0 and 1, not grey levels.
            EXPECT_TRUE(std::all_of(mask.pixels.begin(), mask.pixels.end(), [](std::uint8_t v) { return v <= 1; }));
        }
}

} // namespace
