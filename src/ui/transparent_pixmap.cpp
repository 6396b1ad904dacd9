/*
 * Masks a picture by the colour of its bottom-left pixel.
 */
#include "transparent_pixmap.h"

#include <QBitmap>

namespace ui {

QPixmap transparentByBottomLeft(const QImage& image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    // A null image has no corner pixel to read.
    if (image.isNull())
        return pixmap;
    const QColor key = QColor::fromRgb(image.pixel(0, image.height() - 1));
    pixmap.setMask(pixmap.createMaskFromColor(key, Qt::MaskInColor));
    return pixmap;
}

} // namespace ui
