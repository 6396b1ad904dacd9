#include "sheet.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace paper {

namespace {

constexpr double kMmPerInch = 25.4;

// The page as it lies on white paper, without transparency.
QImage onWhitePaper(const QImage& page)
{
    if (!page.hasAlphaChannel())
        return page.convertToFormat(QImage::Format_RGB32);
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    return paper;
}

// Whether every pixel is pure black or pure white: one cheap pass over the page.
bool onlyBlackAndWhite(const QImage& rgb)
{
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        if (!std::all_of(row, row + rgb.width(), [](QRgb p) {
                const QRgb colour = p & RGB_MASK;
                return colour == 0 || colour == RGB_MASK;
            }))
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
    QImage flat = onWhitePaper(page);
    if (onlyBlackAndWhite(flat)) // this colour table, in this order, is what PDF writing keeps at one bit
        flat = flat.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return flat.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

PlacedPage placePage(const QImage& page, const QPageLayout& layout, int dpi)
{
    const int pictureDpi = std::min(dpi, onlyBlackAndWhite(onWhitePaper(page)) ? kLineArtDpi : kColourDpi);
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
