#include "photographed_sheets.h"

#include <QBuffer>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace testing_support {

namespace {

constexpr QSize kPhoto(1600, 1200);
constexpr QSizeF kSheet(1414, 1000);  // landscape A4, in the sheet's own pixels
constexpr double kDrawingScale = 1.1; // sheet pixels a drawing unit: a margin of a tenth round the drawing

// Wood: planks a third of the photo wide, with grain that wavers along them.
void paintTable(QImage& photo, QColor wood)
{
    std::minstd_rand random(5);
    for (int y = 0; y < photo.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        const bool seam = y % 400 < 4;
        for (int x = 0; x < photo.width(); ++x) {
            const double wave = y + 25 * std::sin(x / 300.0) + 8 * std::sin(x / 37.0);
            const double grain = seam ? 0.45 : 0.85 + 0.15 * std::sin(2 * std::numbers::pi * wave / 30) + (random() % 9 - 4) * 0.01;
            row[x] = qRgb(int(wood.red() * grain), int(wood.green() * grain), int(wood.blue() * grain));
        }
    }
}

// A white mug of coffee seen from above and a yellow pencil, clear of the sheet.
void paintThings(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 232, 226));
    p.drawEllipse(QPointF(140, 1080), 110, 110);
    p.setBrush(QColor(90, 52, 30));
    p.drawEllipse(QPointF(140, 1080), 82, 82);
    p.setPen(QPen(QColor(230, 190, 40), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(1440, 60), QPointF(1570, 470));
}

// Where the sheet's corners fall in the photo, seen slanted: its far (top) side shorter.
std::array<QPointF, 4> sheetCorners(const Photographing& how)
{
    const QPointF centre = how.onTable ? QPointF(800, 590) : QPointF(800, 600);
    const QSizeF size = how.onTable ? QSizeF(1040, 1040 / std::numbers::sqrt2) : QSizeF(1260 * std::numbers::sqrt2, 1260);
    const double w = size.width() / 2, h = size.height() / 2, top = w * (1 - how.slant);
    const std::array<QPointF, 4> flat = {QPointF(-top, -h), QPointF(top, -h), QPointF(w, h), QPointF(-w, h)};
    QTransform turn;
    turn.rotate(how.turn);
    std::array<QPointF, 4> corners;
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = centre + turn.map(flat[i]);
    return corners;
}

// The light of a room: brightest at the top left corner, a tenth of it lost towards the
// far one and more in a soft hand's shadow near the bottom, warm, with sensor noise.
void light(QImage& photo)
{
    std::minstd_rand random(11);
    const double diagonal = std::hypot(photo.width(), photo.height());
    const QPointF hand(1120, 1110);
    for (int y = 0; y < photo.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const double fall = 1 - 0.28 * std::pow(std::hypot(x, y) / diagonal, 2);
            const double handDistance = std::hypot(x - hand.x(), (y - hand.y()) * 1.6);
            const double l = fall * (1 - 0.22 * std::exp(-handDistance * handDistance / (2 * 170.0 * 170.0)));
            const std::uint32_t bits = std::uint32_t(random());
            auto channel = [&](int v, double warm, int shift) {
                return std::clamp(int(v * warm * l) + int(bits >> shift & 0x0F) - 8, 0, 255);
            };
            row[x] = qRgb(channel(qRed(row[x]), 1.0, 0), channel(qGreen(row[x]), 0.93, 8), channel(qBlue(row[x]), 0.80, 16));
        }
    }
}

QImage throughJpeg(const QImage& image, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    image.save(&buffer, "JPEG", quality);
    return QImage::fromData(buffer.data(), "JPEG").convertToFormat(QImage::Format_RGB32);
}

} // namespace

SheetPhoto photographedDrawing(const InkDrawing& drawing, const Photographing& how)
{
    SheetPhoto photo;
    photo.sheetSize = kSheet;
    photo.drawingToSheet.translate((kSheet.width() - InkDrawing::kWidth * kDrawingScale) / 2,
                                   (kSheet.height() - InkDrawing::kHeight * kDrawingScale) / 2);
    photo.drawingToSheet.scale(kDrawingScale, kDrawingScale);

    // Drawn at about the size it has in the photo, so that laying it into the photo
    // shrinks it no further (which would alias its edges as no camera does).
    const std::array<QPointF, 4> corners = sheetCorners(how);
    const double across = std::hypot(corners[2].x() - corners[3].x(), corners[2].y() - corners[3].y()) / kSheet.width();
    QImage sheet((kSheet * across).toSize(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(photo.drawingToSheet * QTransform::fromScale(across, across));
        // The sheet becomes a page of 700 pixels across: lines as wide there as drawn.
        drawing.paint(p, kSheet.width() / 700 / kDrawingScale);
    }

    photo.image = QImage(kPhoto, QImage::Format_RGB32);
    photo.image.fill(Qt::white);
    {
        QPainter p(&photo.image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (how.onTable) {
            p.end();
            paintTable(photo.image, how.wood);
            p.begin(&photo.image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            if (how.mug)
                paintThings(p);
        }
        QTransform onPhoto;
        const QPolygonF sheetQuad({QPointF(0, 0), QPointF(kSheet.width(), 0), QPointF(kSheet.width(), kSheet.height()),
                                   QPointF(0, kSheet.height())});
        QTransform::quadToQuad(sheetQuad, QPolygonF({corners[0], corners[1], corners[2], corners[3]}), onPhoto);
        p.setTransform(onPhoto);
        p.drawImage(QRectF(QPointF(), kSheet), sheet);
    }
    light(photo.image);
    photo.image = throughJpeg(photo.image, 80);
    for (std::size_t i = 0; i < 4; ++i) // from the painter's pixel edges to pixel centres
        photo.corners[i] = corners[i] - QPointF(0.5, 0.5);
    return photo;
}

} // namespace testing_support
