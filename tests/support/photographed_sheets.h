#pragma once

#include "ink_drawings.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

#include <array>

namespace testing_support {

// How a drawing on a landscape A4 sheet is photographed with a phone: always with
// light falling off to one corner, a soft shadow of a hand, a warm cast, noise and
// JPEG at quality 80, in a 1600 × 1200 photo.
struct Photographing {
    bool onTable = true; // on a darker wooden table, the whole sheet in view; else the paper fills the frame
    double turn = 0;     // degrees the sheet lies turned on the table, clockwise
    double slant = 0.03; // perspective: the sheet's far side this much shorter than its near side
    bool mug = false;    // a mug and a pencil on the table beside the sheet
    QColor wood = QColor(150, 100, 62); // the table's, between its grain
};

struct SheetPhoto {
    QImage image;
    // The sheet's corners in the photo (top left, top right, bottom right, bottom left
    // of the drawing), in pixels with a pixel's centre at its whole coordinates; on a
    // table inside the photo, else beyond it.
    std::array<QPointF, 4> corners;
    QSizeF sheetSize;          // the sheet's own size
    QTransform drawingToSheet; // drawing units onto the sheet of that size
};

SheetPhoto photographedDrawing(const InkDrawing& drawing, const Photographing& how);

} // namespace testing_support
