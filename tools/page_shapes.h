#pragma once

// Shapes that more than one page draws.
#include "page_canvas.h"

namespace page_canvas {

// An ellipse; over what is drawn already unless overOthers is false.
void ellipse(Canvas& c, QPointF centre, double rx, double ry, bool overOthers = true);
// A solid black dot: an eye, a nose, a seed.
void dot(Canvas& c, QPointF centre, double r);
// The ground from x = from to the right edge.
void ground(Canvas& c, int y, int from = 0);
void sun(Canvas& c, QPointF centre, double r);
void smile(Canvas& c, QPointF centre, double w);
void apple(Canvas& c, QPointF at, double r);
void mushroom(Canvas& c, QPointF base, double size);
void ball(Canvas& c, QPointF centre, double r);

// A shape over what is drawn already: its inside is white again.
void over(Canvas& c, const QPainterPath& shape);
void over(Canvas& c, const QPolygonF& shape);
// The outline of a band `width` wide along a path with round ends: a neck, a stick.
QPainterPath band(const QPainterPath& along, double width);
// An ellipse turned by `degrees` around its centre.
QPainterPath turnedEllipse(QPointF centre, double rx, double ry, double degrees);

} // namespace page_canvas
