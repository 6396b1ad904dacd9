#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <vector>

namespace testing_support {

// A line drawing whose areas are known exactly: a frame holding a ring around a
// disc, a square with a solid black spot, a triangle, and an open cup whose inside
// belongs to the frame's area. Drawn in units of a 1000 × 750 picture.
struct Drawing {
    struct Region {
        QString name;
        QPainterPath area; // in drawing units
    };
    std::vector<Region> regions;
    QPainterPath solidInk;  // must stay black
    QPainterPath openLines; // lines inside an area that bound nothing
    std::vector<QPainterPath> outlines; // every line drawn, the open ones too
    static constexpr double kWidth = 1000, kHeight = 750;
};

// How a picture is spoilt before it is imported.
struct Spoiling {
    int width = 1000;         // drawn at this width (height by the drawing's proportions)
    double lineWidth = 4;     // in drawing units
    double gapWidth = 0;      // gaps cut into three outlines, in drawing units (0: none)
    bool colours = false;     // areas filled with strong and pale colours
    int scaledWidth = 0;      // then scaled smoothly to this width (0: not)
    QColor paper = Qt::white; // paper tint
    double shadow = 0;        // darkening, steepest at the right edge, 0 … 1
    int noise = 0;            // ± this much random noise on every channel
    int jpegQuality = 0;      // then JPEG-compressed at this quality (0: not)
    int dust = 0;             // dark specks on it and light ones in it, two to five pixels across
};

const Drawing& testDrawing();
// Paints the drawing in its units, unspoilt apart from colours and gaps.
void paintDrawing(QPainter& painter, const Spoiling& how);
QImage spoiltPicture(const Spoiling& how);

// A PDF of `pages` pages of `points` (1/72 inch) each, no margins, 72 units an inch;
// paint(painter, page) draws page `page` (from 0). Returns whether it was written.
bool writePdf(const QString& path, QSizeF points, int pages, const std::function<void(QPainter&, int)>& paint);

// A mask of the area at the page's size (page width in pixels for the drawing's
// 1000 units); `grow` > 0 widens the area by that many pixels, < 0 narrows it.
QImage areaMask(const QPainterPath& area, QSize page, double grow);

} // namespace testing_support
