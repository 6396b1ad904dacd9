#pragma once

// What every shipped page is drawn with: a 600 × 600 white canvas, black outlines
// three pixels wide without anti-aliasing.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace page_canvas {

constexpr int kSide = 600;

struct Canvas {
    QImage image{kSide, kSide, QImage::Format_RGB32};
    QPainter p;
    Canvas()
    {
        image.fill(Qt::white);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    }
    void solid(const QColor& c) { p.setBrush(c); }
    void hollow() { p.setBrush(Qt::NoBrush); }
};

inline QPolygonF polygon(std::initializer_list<QPointF> points) { return QPolygonF(points); }

// A closed outline of two curves: from start to turn, and back to start.
inline void drawLoop(QPainter& p, QPointF start, QPointF c1, QPointF c2, QPointF turn, QPointF c3, QPointF c4)
{
    QPainterPath loop;
    loop.moveTo(start);
    loop.cubicTo(c1, c2, turn);
    loop.cubicTo(c3, c4, start);
    p.drawPath(loop);
}

// Waves across the page from x = from: one up-and-down every `step` pixels.
inline void waves(QPainter& p, double y, double from = 0, double step = 100, double height = 20)
{
    QPainterPath line;
    line.moveTo(from, y);
    for (double x = from; x < kSide; x += step)
        line.cubicTo(x + step / 4, y - height, x + 3 * step / 4, y + height, x + step, y);
    p.drawPath(line);
}

} // namespace page_canvas

struct PageDrawing {
    const char* file;
    std::function<void(page_canvas::Canvas&)> draw;
};
