/*
 * Builds the shapes that pages share out of ellipses, arcs and Bézier paths, mostly in proportion
 * to a size the caller gives. Shapes meant to lie in front are filled with white, which hides
 * earlier lines, and the brush is then emptied again. band() and turnedEllipse() draw nothing;
 * they return a path that can be given to over().
 */
#include "page_shapes.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

namespace page_canvas {

// With overOthers false the brush already set is used. Either way it is empty afterwards, so a
// caller's solid() does not last beyond this call.
void ellipse(Canvas& c, QPointF centre, double rx, double ry, bool overOthers)
{
    if (overOthers)
        c.solid(Qt::white);
    c.p.drawEllipse(centre, rx, ry);
    c.hollow();
}

void dot(Canvas& c, QPointF centre, double r)
{
    c.solid(Qt::black);
    c.p.drawEllipse(centre, r, r);
    c.hollow();
}

void ground(Canvas& c, int y, int from)
{
    c.p.drawLine(from, y, kSide, y);
}

// Eight rays run from r + 12 to r + 32, so the centre needs that much room to the page's edge.
void sun(Canvas& c, QPointF centre, double r)
{
    ellipse(c, centre, r, r);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        c.p.drawLine(QPointF(centre.x() + (r + 12) * std::cos(a), centre.y() + (r + 12) * std::sin(a)),
                     QPointF(centre.x() + (r + 32) * std::cos(a), centre.y() + (r + 32) * std::sin(a)));
    }
}

// The box is centred on `centre`; for w = 40 the mouth's lowest point is about 13 pixels below it.
void smile(Canvas& c, QPointF centre, double w)
{
    c.p.drawArc(QRectF(centre.x() - w / 2, centre.y() - w / 3, w, w / 1.5), 200 * 16, 140 * 16);
}

void apple(Canvas& c, QPointF at, double r)
{
    QPainterPath body;
    body.moveTo(at.x(), at.y() - r * 0.75);
    body.cubicTo(at.x() + r * 0.6, at.y() - r * 1.2, at.x() + r * 1.3, at.y() - r * 0.5, at.x() + r * 0.9, at.y() + r * 0.5);
    body.cubicTo(at.x() + r * 0.6, at.y() + r * 1.1, at.x() + r * 0.2, at.y() + r * 1.0, at.x(), at.y() + r * 0.85);
    body.cubicTo(at.x() - r * 0.2, at.y() + r * 1.0, at.x() - r * 0.6, at.y() + r * 1.1, at.x() - r * 0.9, at.y() + r * 0.5);
    body.cubicTo(at.x() - r * 1.3, at.y() - r * 0.5, at.x() - r * 0.6, at.y() - r * 1.2, at.x(), at.y() - r * 0.75);
    c.solid(Qt::white);
    c.p.drawPath(body);
    c.hollow();
    c.p.drawLine(QPointF(at.x(), at.y() - r * 0.75), QPointF(at.x() + r * 0.15, at.y() - r * 1.15));
    drawLoop(c.p, {at.x() + r * 0.1, at.y() - r * 1.0}, {at.x() + r * 0.4, at.y() - r * 1.4},
             {at.x() + r * 0.8, at.y() - r * 1.3}, {at.x() + r * 0.9, at.y() - r * 1.25},
             {at.x() + r * 0.6, at.y() - r * 0.95}, {at.x() + r * 0.3, at.y() - r * 0.9});
}

// The stem rises to 0.9 of the size and the cap's edge is at 0.8, so the white cap hides the
// stem's top.
void mushroom(Canvas& c, QPointF base, double size)
{
    const double s = size;
    c.p.drawRoundedRect(QRectF(base.x() - 0.28 * s, base.y() - 0.9 * s, 0.56 * s, 0.9 * s), 0.2 * s, 0.2 * s);
    QPainterPath cap;
    cap.moveTo(base.x() - 0.8 * s, base.y() - 0.8 * s);
    cap.cubicTo(base.x() - 0.8 * s, base.y() - 1.7 * s, base.x() + 0.8 * s, base.y() - 1.7 * s, base.x() + 0.8 * s, base.y() - 0.8 * s);
    cap.closeSubpath();
    c.solid(Qt::white);
    c.p.drawPath(cap);
    c.hollow();
    for (QPointF spot : {QPointF(-0.4, -1.05), QPointF(0.05, -1.3), QPointF(0.45, -1.0)})
        c.p.drawEllipse(QPointF(base.x() + spot.x() * s, base.y() + spot.y() * s), 0.12 * s, 0.1 * s);
}

void ball(Canvas& c, QPointF centre, double r)
{
    ellipse(c, centre, r, r);
    c.p.drawLine(QPointF(centre.x() - r, centre.y()), QPointF(centre.x() + r, centre.y()));
    // The left and right halves of one narrow ellipse, which together form the seam.
    c.p.drawArc(QRectF(centre.x() - r * 0.45, centre.y() - r, r * 0.9, 2 * r), 90 * 16, 180 * 16);
    c.p.drawArc(QRectF(centre.x() - r * 0.45, centre.y() - r, r * 0.9, 2 * r), -90 * 16, 180 * 16);
}

// An open path is filled as if closed, but its outline stays open.
void over(Canvas& c, const QPainterPath& shape)
{
    c.solid(Qt::white);
    c.p.drawPath(shape);
    c.hollow();
}

void over(Canvas& c, const QPolygonF& shape)
{
    c.solid(Qt::white);
    c.p.drawPolygon(shape);
    c.hollow();
}

// simplified() merges overlapping parts, so a bent band has no lines inside.
QPainterPath band(const QPainterPath& along, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(along).simplified();
}

QPainterPath turnedEllipse(QPointF centre, double rx, double ry, double degrees)
{
    QPainterPath e;
    e.addEllipse(QPointF(0, 0), rx, ry);
    QTransform t;
    // Qt applies the later call first: the ellipse turns around the origin, then moves to its
    // centre.
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    return t.map(e);
}

} // namespace page_canvas
