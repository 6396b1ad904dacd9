#pragma once

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <initializer_list>

namespace testing_support {

// Shapes for generated pictures, in the picture's own units.
QPainterPath disc(double x, double y, double r);
QPainterPath ellipse(double x, double y, double w, double h);
QPainterPath rect(double x, double y, double w, double h, double round = 0);
QPainterPath polygon(std::initializer_list<QPointF> points, bool closed = true);

// A mask (0 or 255) of the path mapped by `toPage` onto a page of `size`; `grow` > 0
// widens it by that many pixels, < 0 narrows it.
QImage pathMask(const QPainterPath& path, const QTransform& toPage, QSize size, double grow);

} // namespace testing_support
