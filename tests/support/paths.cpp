/*
 * Makes basic shapes as painter paths and rasterises a path into a black and white mask. pathMask
 * maps the path to page pixels before it fills or strokes, so its widening does not depend on the
 * transform's scale.
 */
#include "paths.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

namespace testing_support {

QPainterPath disc(double x, double y, double r)
{
    QPainterPath p;
    p.addEllipse(QPointF(x, y), r, r);
    return p;
}

QPainterPath ellipse(double x, double y, double w, double h)
{
    // x and y are the top left corner of the bounding box here, while disc takes its centre.
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    return p;
}

QPainterPath rect(double x, double y, double w, double h, double round)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), round, round);
    return p;
}

QPainterPath polygon(std::initializer_list<QPointF> points, bool closed)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    // Filling closes an open path by itself; stroking does not, so the flag decides whether the
    // last side is drawn.
    if (closed)
        p.closeSubpath();
    return p;
}

QImage pathMask(const QPainterPath& path, const QTransform& toPage, QSize size, double grow)
{
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter p(&mask);
    QPainterPath mapped; // every outline closed, or the stroke would leave out its last side
    for (const QPolygonF& polygon : toPage.map(path).toFillPolygons()) {
        mapped.addPolygon(polygon);
        mapped.closeSubpath();
    }
    p.fillPath(mapped, Qt::white);
    if (grow != 0) {
        QPainterPathStroker stroker;
        // The stroke is centred on the outline, so half its width falls on each side: grow 3 gives
        // a stroke 6 wide. In white it adds the outer 3 pixels, in black it takes away the inner
        // 3.
        stroker.setWidth(2 * std::abs(grow));
        p.fillPath(stroker.createStroke(mapped), grow > 0 ? Qt::white : Qt::black);
    }
    return mask;
}

} // namespace testing_support
