#include "sheet.h"

#include "raster/error.h"
#include "raster/messages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace paper {

namespace {

constexpr double kMmPerInch = 25.4;

[[noreturn]] void outOfMemory(QSize size)
{
    throw raster::Error(raster::msg::outOfMemory(size.width(), size.height()));
}

// The page as it lies on white paper, without transparency.
QImage onWhitePaper(const QImage& page)
{
    QImage paper;
    if (!page.hasAlphaChannel()) {
        paper = page.convertToFormat(QImage::Format_RGB32);
    } else {
        paper = QImage(page.size(), QImage::Format_RGB32);
        if (!paper.isNull()) {
            paper.fill(Qt::white);
            QPainter painter(&paper);
            painter.drawImage(0, 0, page);
        }
    }
    if (paper.isNull() && !page.isNull())
        outOfMemory(page.size());
    return paper;
}

// Whether a pixel on white paper is pure black or pure white.
bool blackOrWhite(QRgb p)
{
    const int alpha = qAlpha(p);
    const QRgb colour = p & RGB_MASK;
    if (alpha == 0 || colour == RGB_MASK)
        return true; // paper shows through, or white at any opacity
    return alpha == 255 && colour == 0;
}

// Whether every pixel is pure black or pure white on paper: one cheap pass over the
// page, a row at a time, without a copy of it.
bool onlyBlackAndWhite(const QImage& page)
{
    const bool direct = page.format() == QImage::Format_RGB32 || page.format() == QImage::Format_ARGB32
        || page.format() == QImage::Format_ARGB32_Premultiplied;
    const bool opaque = page.format() == QImage::Format_RGB32;
    const bool premultiplied = page.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; y < page.height(); ++y) {
        const QImage converted = direct ? QImage() : page.copy(0, y, page.width(), 1).convertToFormat(QImage::Format_ARGB32);
        const auto* row = reinterpret_cast<const QRgb*>(direct ? page.constScanLine(y) : converted.constScanLine(0));
        if (!std::all_of(row, row + page.width(), [&](QRgb p) { return blackOrWhite(opaque ? p | 0xFF000000u : premultiplied ? qUnpremultiply(p) : p); }))
            return false;
    }
    return true;
}

} // namespace

QRect placeOnSheet(QSize page, const QRect& sheet, const QRect& printable, int dpi)
{
    const int margin = int(std::lround(kMarginMm / kMmPerInch * dpi));
    const QRect area = sheet.adjusted(margin, margin, -margin, -margin) & printable;
    if (page.isEmpty() || area.isEmpty())
        return {};
    const QSize size = page.scaled(area.size(), Qt::KeepAspectRatio);
    if (size.isEmpty())
        return {};
    return {area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size};
}

QImage sheetPicture(const QImage& page, QSize size)
{
    // Scaled first: nearest neighbour only picks pixels, so flattening afterwards gives
    // the same picture, and only the sheet's size is copied, never the whole page.
    const QImage scaled = page.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (scaled.isNull() && !size.isEmpty() && !page.isNull())
        outOfMemory(size);
    QImage flat = onWhitePaper(scaled);
    if (onlyBlackAndWhite(page)) { // this colour table, in this order, is what PDF writing keeps at one bit
        flat = flat.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
        if (flat.isNull())
            outOfMemory(size);
    }
    return flat;
}

PlacedPage placePage(const QImage& page, const QPageLayout& layout, int dpi)
{
    const int pictureDpi = std::min(dpi, onlyBlackAndWhite(page) ? kLineArtDpi : kColourDpi);
    const QRect place = placeOnSheet(page.size(), layout.fullRectPixels(pictureDpi),
                                     layout.paintRectPixels(pictureDpi), pictureDpi);
    if (place.isEmpty())
        return {};
    const double toDevice = double(dpi) / pictureDpi;
    const QRectF target(place.x() * toDevice, place.y() * toDevice, place.width() * toDevice,
                        place.height() * toDevice);
    return {sheetPicture(page, place.size()), target.translated(-layout.paintRectPixels(dpi).topLeft())};
}

void drawOnSheet(QPainter& painter, const QImage& page, const QPageLayout& layout, int dpi)
{
    const PlacedPage placed = placePage(page, layout, dpi);
    if (placed.picture.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(placed.target, placed.picture);
    painter.restore();
}

} // namespace paper
