// What picture import decides for each part of a picture, asked directly: the kind of
// picture and which of its pixels are ink or areas of colour; and that what is decided
// in one place never changes how the ink elsewhere comes out.
#include "colourart/ink.h"
#include "colourart/picture_parts.h"
#include "lineart/line_art.h"
#include "support/colour_scenes.h"
#include "support/ink_checks.h"
#include "support/ink_drawings.h"
#include "support/line_drawing.h"
#include "support/paths.h"
#include "support/photo_scenes.h"
#include "support/photographed_sheets.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

namespace {

using colourart::PictureKind;
using colourart::PictureParts;
using testing_support::ColourScene;
using testing_support::InkDrawing;
using testing_support::Rendering;

PictureParts partsOf(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    return colourart::pictureParts(reinterpret_cast<const std::uint32_t*>(argb.constBits()), argb.width(), argb.height(),
                                   std::size_t(argb.bytesPerLine() / 4));
}

// The drawing's units onto the page made from its picture.
QTransform toPageOf(const testing_support::InkPicture& picture, const lineart::Plane& page)
{
    return picture.toPicture *
           QTransform::fromScale(double(page.width) / picture.image.width(), double(page.height) / picture.image.height());
}

// The share of a mask's pixels (0 or 255, of the plane's size) where the plane is set.
double shareSet(const QImage& mask, const lineart::Plane& plane)
{
    long inside = 0, set = 0;
    for (int y = 0; y < plane.height; ++y)
        for (int x = 0; x < plane.width; ++x)
            if (mask.constScanLine(y)[x]) {
                ++inside;
                set += plane.at(x, y) != 0;
            }
    return inside ? double(set) / double(inside) : 0;
}

TEST(PictureParts, EachPictureOfTheGalleryIsTakenForItsKind)
{
    struct Row {
        std::string name;
        QImage picture;
        PictureKind kind;
    };
    std::vector<Row> rows;
    for (const InkDrawing& drawing : testing_support::inkDrawings())
        for (const Rendering rendering : testing_support::kRenderings)
            rows.push_back({drawing.name.toStdString() + ", " + testing_support::renderingName(rendering),
                            testing_support::inkPicture(drawing, rendering).image,
                            drawing.silhouette.isEmpty() ? PictureKind::Drawing : PictureKind::Silhouette});
    for (const InkDrawing& drawing : testing_support::pencilDrawings())
        rows.push_back({drawing.name.toStdString() + ", in pencil", testing_support::inkPicture(drawing, Rendering::Pencil).image,
                        PictureKind::Drawing});
    rows.push_back({"a scanned line drawing",
                    testing_support::spoiltPicture({.width = 1600, .lineWidth = 3, .paper = QColor(235, 225, 200), .shadow = 0.6,
                                                    .noise = 14, .jpegQuality = 60, .dust = 300}),
                    PictureKind::Drawing});
    rows.push_back({"a line drawing filled with colours",
                    testing_support::spoiltPicture({.width = 1000, .lineWidth = 4, .colours = true, .jpegQuality = 80}),
                    PictureKind::Colour});
    // A drawing photographed with the paper filling the frame is a drawing, never a photo.
    for (const InkDrawing& drawing : testing_support::inkDrawings())
        rows.push_back({drawing.name.toStdString() + ", photographed",
                        testing_support::photographedDrawing(drawing, {.onTable = false}).image,
                        drawing.silhouette.isEmpty() ? PictureKind::Drawing : PictureKind::Silhouette});
    for (const testing_support::PhotoScene& scene : testing_support::photoScenes()) {
        const cv::Mat& bgr = scene.bgr;
        rows.push_back({scene.name, QImage(bgr.data, bgr.cols, bgr.rows, int(bgr.step), QImage::Format_BGR888).copy(),
                        PictureKind::Photo});
    }
    for (const ColourScene& scene : testing_support::colourScenes()) {
        // One solid black shape with nothing else drawn is a silhouette, in colour or not.
        const PictureKind kind = scene.photo ? PictureKind::Photo
                                 : scene.name == QStringLiteral("a large black silhouette") ? PictureKind::Silhouette
                                                                                           : PictureKind::Colour;
        rows.push_back({scene.name.toStdString(), testing_support::colourPicture(scene, 1200), kind});
        if (!scene.transparent)
            rows.push_back({scene.name.toStdString() + ", small JPEG", testing_support::colourPicture(scene, 500, 50), kind});
    }
    for (const Row& row : rows)
        EXPECT_STREQ(colourart::kindName(partsOf(row.picture).kind), colourart::kindName(row.kind)) << row.name;
}

TEST(PictureParts, InAColourPictureBlackIsInkAndEveryColouredAreaIsColourNotInk)
{
    for (const ColourScene& scene : testing_support::colourScenes()) {
        if (scene.photo)
            continue;
        SCOPED_TRACE(scene.name.toStdString());
        const QImage picture = testing_support::colourPicture(scene, 1200);
        const PictureParts parts = partsOf(picture);
        const QSize size(parts.ink.width, parts.ink.height);
        const QTransform toPage = QTransform::fromScale(size.width() / ColourScene::kWidth, size.width() / ColourScene::kWidth);
        const QImage seen = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A silhouette's shape is black, though the page outlines it.
        const bool silhouette = scene.name == QStringLiteral("a large black silhouette");
        for (const ColourScene::Area& area : scene.areas) {
            SCOPED_TRACE(area.name.toStdString());
            const QImage inside = testing_support::pathMask(area.path, toPage, size, -4);
            if (area.black || silhouette) {
                EXPECT_GE(shareSet(inside, parts.ink), 0.95) << "black is ink";
                continue;
            }
            EXPECT_LE(shareSet(inside, parts.ink), 0.02) << "a coloured area is no ink";
            long white = 0, all = 0; // a white area (an eye, the sky between two wings) is paper
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    if (inside.constScanLine(y)[x]) {
                        ++all;
                        white += qGray(seen.pixel(x, y)) > 245;
                    }
            if (2 * white > all) {
                EXPECT_LE(shareSet(inside, parts.colour), 0.1) << "white is paper";
            } else {
                EXPECT_GE(shareSet(inside, parts.colour), 0.9) << "an area of colour";
            }
        }
        for (const QPainterPath& stroke : scene.strokes) { // drawn in a dark colour: an outline band, not ink
            QImage middle(size, QImage::Format_Grayscale8);
            middle.fill(0);
            QPainter p(&middle);
            p.setPen(QPen(Qt::white, 1));
            p.drawPath(toPage.map(stroke));
            p.end();
            EXPECT_LE(shareSet(middle, parts.ink), 0.1) << "a dark-coloured stroke is no ink";
        }
    }
}

TEST(PictureParts, ATintASpotOrAShadowInOnePlaceLeavesThePageElsewhereAsItWas)
{
    // Black fills among lines, with something laid on the open paper between the saucer
    // and the wrapper: the page away from it must not change by one pixel.
    const InkDrawing& drawing = testing_support::inkDrawings()[4];
    ASSERT_EQ(drawing.name, QStringLiteral("black fills among lines 8 pixels wide"));
    const QPainterPath place = testing_support::disc(505, 675, 38);
    const struct {
        const char* what;
        QColor colour;
        bool soft;
    } cases[] = {
        {"a near-white tint", QColor(0xFA, 0xF5, 0xFA), false},
        {"a red spot", QColor(220, 30, 30), false},
        {"a light grey shading", QColor(0xD0, 0xD0, 0xD0), false},
        {"a grey shadow", QColor(0, 0, 0, 110), true},
    };
    const testing_support::InkPicture plain = testing_support::inkPicture(drawing, Rendering::AntiAliased);
    const lineart::Plane before = partsOf(plain.image).page;
    const QImage near = testing_support::pathMask(place, toPageOf(plain, before), QSize(before.width, before.height), 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage picture = plain.image;
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(plain.toPicture);
            if (c.soft) // a shadow fades out over a third of its radius
                for (int ring = 0; ring < 8; ++ring)
                    p.fillPath(testing_support::disc(505, 675, 38 - 1.5 * ring), QColor(0, 0, 0, 14));
            else
                p.fillPath(place, c.colour);
        }
        const lineart::Plane after = partsOf(picture).page;
        ASSERT_EQ(after.width, before.width);
        long changed = 0;
        for (int y = 0; y < before.height; ++y)
            for (int x = 0; x < before.width; ++x)
                changed += !near.constScanLine(y)[x] && after.at(x, y) != before.at(x, y);
        EXPECT_EQ(changed, 0) << "pixels of the page changed away from " << c.what;
    }
}

TEST(PictureParts, AFillIsBlackInkOrAnAreaOfGreyByItsDarknessWhateverItsSize)
{
    // A disc alone on white, small (a few of the paper's blocks across) or large (over
    // twenty): black is ink, a charcoal grey as clip art paints it is an area to colour.
    const struct {
        const char* what;
        QColor colour;
        double radius; // picture pixels, of 1200 × 900
        bool ink;
    } cases[] = {
        {"a small black disc", QColor(10, 10, 10), 50, true},
        {"a large black disc", QColor(10, 10, 10), 300, true},
        {"a small charcoal disc", QColor(52, 59, 61), 50, false},
        {"a large charcoal disc", QColor(52, 59, 61), 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage picture(1200, 900, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(testing_support::disc(600, 450, c.radius), c.colour);
        p.end();
        const PictureParts parts = partsOf(picture);
        const double scale = double(parts.ink.width) / picture.width();
        const QImage inside = testing_support::pathMask(testing_support::disc(600, 450, c.radius), QTransform::fromScale(scale, scale),
                                                        QSize(parts.ink.width, parts.ink.height), -3);
        if (c.ink)
            EXPECT_GE(shareSet(inside, parts.ink), 0.95);
        else
            EXPECT_LE(shareSet(inside, parts.ink), 0.05);
    }
}

TEST(PictureParts, AGreyShadowLeavesTheInkWholeWithItsTipButTheBlackBesideItStays)
{
    // A long black line; against it a flat grey shadow's fill, and the shadow's thin tip
    // running out far beyond it, all of which the line finder took for ink.
    cv::Mat lines(200, 200, CV_8U, cv::Scalar(0)), darkness(200, 200, CV_8U, cv::Scalar(0));
    const cv::Rect line(50, 20, 3, 160), fill(53, 80, 40, 40), tip(93, 98, 45, 4);
    for (const cv::Rect& r : {line, fill, tip})
        lines(r).setTo(255);
    darkness(line).setTo(255);
    darkness(fill).setTo(100);
    darkness(tip).setTo(100);
    const cv::Mat lab(200, 200, CV_8UC3, cv::Scalar(255, 128, 128)); // no colour of its own
    const cv::Mat ink = colourart::inkOf(lines, lab, darkness);
    EXPECT_EQ(cv::countNonZero(ink(line)), line.area()) << "the black line stays whole";
    EXPECT_EQ(cv::countNonZero(ink(fill)), 0) << "the shadow's fill is no ink";
    EXPECT_EQ(cv::countNonZero(ink(tip)), 0) << "nor is its tip, however far it runs";
}

TEST(PictureParts, APencilDrawingKeepsItsLinesAsBlackLinesAndEveryAreaWhole)
{
    for (const InkDrawing& drawing : testing_support::pencilDrawings()) {
        SCOPED_TRACE(drawing.name.toStdString());
        const testing_support::InkPicture picture = testing_support::inkPicture(drawing, Rendering::Pencil);
        const PictureParts parts = partsOf(picture.image);
        EXPECT_EQ(parts.kind, PictureKind::Drawing);
        testing_support::expectInkDrawingKept(drawing, toPageOf(picture, parts.page), lineart::toPage(parts.page));
    }
}

} // namespace
