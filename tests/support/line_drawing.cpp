/*
 * Builds one fixed drawing from simple shapes and turns it into pictures, masks and PDF pages. The
 * shapes serve twice: testDrawing combines them into exact areas, and paintDrawing strokes their
 * outlines, so a mask from areaMask lines up with a picture from spoiltPicture at the same page
 * size. spoiltPicture works in a fixed order: paint, rescale, tint and noise, dust, JPEG; each
 * step acts on the pixels the one before left. Shapes stay in drawing units until a painter or
 * transform scales them.
 */
#include "line_drawing.h"

#include "paths.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <random>

namespace testing_support {

namespace {

QPainterPath frame()
{
    QPainterPath p;
    p.addRect(50, 50, 900, 650);
    return p;
}
QPainterPath ring()
{
    QPainterPath p;
    p.addEllipse(QPointF(280, 300), 170, 170);
    return p;
}
QPainterPath disc()
{
    QPainterPath p;
    p.addEllipse(QPointF(280, 300), 60, 60);
    return p;
}
QPainterPath square()
{
    QPainterPath p;
    p.addRect(560, 110, 320, 320);
    return p;
}
QPainterPath spot()
{
    QPainterPath p;
    p.addEllipse(QPointF(720, 270), 45, 45);
    return p;
}
QPainterPath triangle()
{
    QPainterPath p;
    p.moveTo(560, 500);
    p.lineTo(880, 500);
    p.lineTo(720, 660);
    p.closeSubpath();
    return p;
}
QPainterPath cup() // open at the top, 300 units wide: clearly meant to be open
{
    QPainterPath p;
    p.moveTo(120, 520);
    p.lineTo(120, 660);
    p.lineTo(420, 660);
    p.lineTo(420, 520);
    return p;
}

} // namespace

const Drawing& testDrawing()
{
    static const Drawing d = [] {
        Drawing d;
        // Each shape has the shapes lying in it cut out, so no two regions overlap. The spot is
        // cut from the square but is no region itself; the cup is not cut from the frame, since it
        // encloses nothing.
        d.regions = {
            {QStringLiteral("frame"), frame().subtracted(ring()).subtracted(square()).subtracted(triangle())},
            {QStringLiteral("ring"), ring().subtracted(disc())},
            {QStringLiteral("disc"), disc()},
            {QStringLiteral("square"), square().subtracted(spot())},
            {QStringLiteral("triangle"), triangle()},
        };
        d.solidInk = spot();
        d.openLines = cup();
        d.outlines = {frame(), ring(), disc(), square(), triangle(), cup()};
        return d;
    }();
    return d;
}

void paintDrawing(QPainter& p, const Spoiling& how)
{
    // Fills go under the lines, and the spot is painted after the square that would cover it.
    // ring() is the whole ellipse here, so the disc turns red too.
    if (how.colours) {
        p.fillPath(ring(), QColor(220, 30, 30));
        p.fillPath(square(), QColor(250, 230, 60));
        p.fillPath(triangle(), QColor(120, 180, 250));
    }
    p.fillPath(spot(), Qt::black);
    p.setPen(QPen(Qt::black, how.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (const QPainterPath& outline : testDrawing().outlines)
        p.drawPath(outline);
    if (how.gapWidth > 0) { // cut through the frame, the ring and the square
        // Each cut reaches 2 units past both sides of the line, so no dark edge is left: a 4 unit
        // line gets a cut 8 across, from x = 46 to 54 on the frame's left side. The other two sit
        // on the ring's rightmost point (280 + 170 = 450) and the square's top side.
        const double across = how.lineWidth + 4;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(50 - across / 2, 400, across, how.gapWidth));
        p.drawRect(QRectF(450 - across / 2, 300 - how.gapWidth / 2, across, how.gapWidth));
        p.drawRect(QRectF(720, 110 - across / 2, how.gapWidth, across));
    }
}

QImage spoiltPicture(const Spoiling& how)
{
    const double scale = how.width / Drawing::kWidth;
    QImage image(how.width, int(std::lround(Drawing::kHeight * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // This painter has a block of its own so that it is finished before the image is replaced
        // or its rows are written directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        paintDrawing(p, how);
    }
    if (how.scaledWidth > 0)
        image = image.scaledToWidth(how.scaledWidth, Qt::SmoothTransformation);

    // The fixed seed makes repeated calls with the same settings give the same picture. Noise and
    // dust draw from this one sequence, so turning noise on also moves the dust.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> noise(-how.noise, how.noise);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The fourth power keeps most of the width bright: with shadow 0.8 the middle still
            // has 0.95 of the light, the right edge about 0.2.
            const double light = 1 - how.shadow * std::pow(double(x) / image.width(), 4); // a book's gutter
            auto channel = [&](int v, int paper) {
                // Paper multiplies the ink instead of replacing it: white 255 becomes the paper's
                // value and black stays 0. The clamp keeps noise from wrapping round in qRgb.
                return std::clamp(int(v * paper / 255 * light) + (how.noise ? noise(random) : 0), 0, 255);
            };
            row[x] = qRgb(channel(qRed(row[x]), how.paper.red()), channel(qGreen(row[x]), how.paper.green()),
                          channel(qBlue(row[x]), how.paper.blue()));
        }
    }
    std::uniform_real_distribution<double> where(0, 1), size(1.2, 2.5);
    QPainter dust(&image);
    dust.setRenderHint(QPainter::Antialiasing);
    dust.setPen(Qt::NoPen);
    for (int i = 0; i < 2 * how.dust; ++i) { // dark specks on the paper, light ones in the ink
        dust.setBrush(i % 2 ? QColor(40, 40, 40) : QColor(235, 235, 235));
        const double r = size(random);
        // Speck 65 falls in column 5, row 2, and its centre stays in the middle half of the cell,
        // so centres in neighbouring cells are at least half a cell apart. The 900 cells are used
        // up at dust = 450; beyond that they are filled again. Radii are in pixels of the final
        // size, whatever the scale.
        const double cellW = image.width() / 30.0, cellH = image.height() / 30.0; // one speck a cell: none merge
        dust.drawEllipse(QPointF(((i % 30) + 0.25 + where(random) / 2) * cellW, ((i / 30 % 30) + 0.25 + where(random) / 2) * cellH), r, r);
    }
    for (int i = 0; i < how.dust / 10; ++i) { // and some light ones certainly in the black spot
        const double r = size(random);
        dust.setBrush(QColor(235, 235, 235));
        // The width is read again because scaledWidth may have changed it. Offsets reach 30 units
        // each way, at most 42.4 from the spot's centre, so each speck is centred within its
        // radius of 45.
        const double s = image.width() / Drawing::kWidth;
        dust.drawEllipse(QPointF((720 + 60 * (where(random) - 0.5)) * s, (270 + 60 * (where(random) - 0.5)) * s), r, r);
    }
    dust.end();
    if (how.jpegQuality > 0) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        image.save(&buffer, "JPEG", how.jpegQuality);
        image = QImage::fromData(buffer.data(), "JPEG");
    }
    return image;
}

QImage areaMask(const QPainterPath& area, QSize page, double grow)
{
    // The width alone sets the scale, so the page should have the drawing's 4:3 proportions for
    // the mask to fit it.
    const double scale = page.width() / Drawing::kWidth;
    return pathMask(area, QTransform::fromScale(scale, scale), page, grow);
}

bool writePdf(const QString& path, QSizeF points, int pages, const std::function<void(QPainter&, int)>& paint)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(points, QPageSize::Point));
    pdf.setPageMargins(QMarginsF());
    pdf.setResolution(72);
    // Page size, margins and resolution are set before painting begins. One painter serves all the
    // pages, so a pen or transform that paint leaves behind carries over to the next page.
    QPainter painter(&pdf);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            pdf.newPage();
        paint(painter, i);
    }
    // A painter that could not begin on the file is inactive, and end() then returns false.
    return painter.end();
}

} // namespace testing_support
