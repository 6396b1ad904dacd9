#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QSize>

#include <vector>

// A metafile's picture as what it draws, in pixels of its natural size: every record
// played, every object and mapping resolved. Both metafile flavours read into it,
// render from it, and are written from it.
namespace metafile {

struct Pen {
    bool visible = true;
    QColor colour = Qt::black;
    double width = 0; // output pixels; 0 draws one pixel wide whatever the scale
    Qt::PenStyle style = Qt::SolidLine;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

struct Brush {
    enum class Kind { Null, Solid, Hatch, Pattern };
    Kind kind = Kind::Solid;
    QColor colour = Qt::white;
    Qt::BrushStyle hatch = Qt::SolidPattern;
    QImage pattern;
};

struct Item {
    enum class Kind { Shape, Text, Image };
    Kind kind = Kind::Shape;

    // Shape: filled with the brush, then outlined with the pen.
    QPainterPath path;
    bool fill = false, stroke = false;
    Pen pen;
    Brush brush;
    bool opaqueBackground = false; // hatch gaps and dashes take the background colour
    QColor background = Qt::white;

    // Text: drawn from its reference point, rotated by the angle (degrees, counter-clockwise).
    QString text;
    QPointF origin;
    QPointF offset; // from the origin to the baseline start, in the text's own direction
    QFont font;
    QColor textColour = Qt::black;
    double angle = 0;

    // Image: stretched into the target rectangle.
    QImage image;
    QRectF target;

    // Where drawing is allowed; empty means everywhere.
    QPainterPath clip;
    bool clipped = false;
};

struct Drawing {
    QSize size; // the natural size, in pixels at 96 per inch
    std::vector<Item> items;
};

// Draws the picture at its natural size; what it leaves empty stays transparent.
QImage render(const Drawing& drawing);

} // namespace metafile
