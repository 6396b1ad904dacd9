/*
 * Measures a page made from a drawing with known parts by counting pixels under masks, built from
 * the drawing's paths mapped through toPage. Black fills, lines and a silhouette are judged by the
 * share of black under their masks. Then each area is filled from one white pixel, and the paint
 * is checked for how much of the area it covers and whether it escapes. Covering checks allow a
 * few percent of misses, while a single leaked pixel fails.
 */
#include "ink_checks.h"

#include "paths.h"
#include "raster/fill.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace testing_support {

void expectInkDrawingKept(const InkDrawing& drawing, const QTransform& toPage, raster::Bitmap page)
{
    using testing_support::pathMask;
    page.convertTo24Bits();
    const QSize size(page.width(), page.height());
    auto at = [](const QImage& mask, int x, int y) { return mask.constScanLine(y)[x] != 0; };
    auto count = [&](const QImage& mask, auto&& also) {
        long n = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                n += at(mask, x, y) && also(x, y);
        return n;
    };
    auto any = [](int, int) { return true; };
    auto black = [&](int x, int y) { return page.pixel(x, y) == raster::kBlack; };

    if (!drawing.black.isEmpty()) {
        const QImage inside = pathMask(drawing.black, toPage, size, -1.5);
        // Shares are compared by cross-multiplying, without division: of 200 pixels in the mask at
        // least 194 must be black, and an empty mask passes as 0 >= 0.
        EXPECT_GE(count(inside, black) * 100, count(inside, any) * 97) << "black stays black";
    }
    double widest = 4;
    for (std::size_t i = 0; i < drawing.lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        widest = std::max(widest, drawing.lines[i].width);
        const QImage middle = testing_support::lineMask(drawing.lines[i], toPage, size, -1);
        EXPECT_GE(count(middle, black) * 100, count(middle, any) * 97) << "one black line, nothing white along it";
    }
    if (!drawing.silhouette.isEmpty()) {
        const QImage inside = pathMask(drawing.silhouette, toPage, size, -6);
        EXPECT_LE(count(inside, black) * 100, count(inside, any) * 5) << "the silhouette is outlined";
    }
    QImage nearInk = pathMask(drawing.black, toPage, size, 3); // lines may cross an area, bounding nothing
    for (const auto& line : drawing.lines) {
        const QImage near = testing_support::lineMask(line, toPage, size, 3);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                nearInk.scanLine(y)[x] |= near.constScanLine(y)[x];
    }
    for (std::size_t i = 0; i < drawing.areas.size(); ++i) {
        const auto& area = drawing.areas[i];
        SCOPED_TRACE(area.name.toStdString());
        QImage core = pathMask(area.path, toPage, size, -3); // lines are left out below
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (at(nearInk, x, y))
                    core.scanLine(y)[x] = 0;
        // Paint may go past the area's path by half the widest line plus 3 pixels: 5 when no line
        // is wider than 4, 10 with a line of 14.
        QImage allowed = pathMask(area.path, toPage, size, widest / 2 + 3);
        if (!QRectF(1, 1, drawing.kWidth - 2, drawing.kHeight - 2).contains(area.path.boundingRect())) {
            QPainter p(&allowed); // an area at the drawing's edge goes on over the paper around it
            QPainterPath around;
            around.addRect(QRectF(QPointF(), size));
            QPainterPath inside;
            inside.addRect(QRectF(0, 0, drawing.kWidth, drawing.kHeight));
            p.fillPath(around.subtracted(toPage.map(inside)), Qt::white);
        }
        int seedX = -1, seedY = -1;
        for (int y = 0; y < size.height() && seedX < 0; ++y)
            for (int x = 0; x < size.width() && seedX < 0; ++x)
                if (at(core, x, y) && page.pixel(x, y) == raster::kWhite)
                    seedX = x, seedY = y;
        // Without a seed this returns from the whole function, so the areas after this one go
        // unchecked.
        ASSERT_GE(seedX, 0) << "the area has no white pixel";
        // Each area is filled on its own copy, so paint from one never hides the white seed of the
        // next.
        raster::Bitmap filled = page;
        const raster::TColor mark = raster::rgb(200, 10, std::uint8_t(i + 1));
        raster::surfaceFill(filled, seedX, seedY, raster::kWhite, mark);
        auto marked = [&](int x, int y) { return filled.pixel(x, y) == mark; };
        EXPECT_GE(count(core, marked) * 100, count(core, any) * 98) << "one click fills the whole area";
        long leaked = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                leaked += marked(x, y) && !at(allowed, x, y);
        EXPECT_EQ(leaked, 0) << "paint went past the outline";
    }
}

} // namespace testing_support
