/*
 * Converts between layout and window pixels at one factor, and computes such factors and a frame's
 * position from the sizes of a screen area and a window. Scaling rounds to the nearest pixel,
 * while covering rounds outwards so that no partly touched pixel is missed.
 */
#include "window_scale.h"

#include <algorithm>
#include <cmath>

namespace ui {

int WindowScale::operator()(int v) const
{
    return int(std::lround(v * factor_));
}

QRect WindowScale::rect(int left, int top, int width, int height) const
{
    const QPoint topLeft = point(left, top);
    // Scales the far edge, not the width: at 0.5, left 1 and width 1 give edges 1 and 1, so the
    // width becomes 0.
    const QPoint end = point(left + width, top + height);
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

int WindowScale::fontPixels(int pixels) const
{
    return std::max(1, (*this)(pixels));
}

QPoint WindowScale::layoutPixelAt(QPoint window) const
{
    // The 0.5 picks the pixel's centre: at factor 0.5, window pixel 3 gives 3.5 / 0.5 = 7.
    auto at = [this](int v) { return int(std::floor((v + 0.5) / factor_)); };
    return {at(window.x()), at(window.y())};
}

QRect WindowScale::covering(const QRect& layout) const
{
    const QPoint topLeft(int(std::floor(layout.left() * factor_)), int(std::floor(layout.top() * factor_)));
    // QRect's right and bottom are the last pixels inside, hence the + 1 to reach the far edge.
    const QPoint end(int(std::ceil((layout.right() + 1) * factor_)), int(std::ceil((layout.bottom() + 1) * factor_)));
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

double fitFactor(QSize available, QSize client, QMargins frame)
{
    const double across = double(available.width() - frame.left() - frame.right()) / client.width();
    const double down = double(available.height() - frame.top() - frame.bottom()) / client.height();
    return std::clamp(std::min(across, down), kSmallestFactor, 1.0);
}

double fillFactor(QSize area, QSize client)
{
    const double across = double(area.width()) / client.width(), down = double(area.height()) / client.height();
    return std::max(std::min(across, down), kSmallestFactor);
}

QPoint centredIn(const QRect& area, QSize outer)
{
    return {area.left() + std::max(0, (area.width() - outer.width()) / 2),
            area.top() + std::max(0, (area.height() - outer.height()) / 2)};
}

QPoint keptInside(const QRect& area, const QRect& outer)
{
    // The max must come last: an outer width of 120 in an area 0 to 99 gives -20, which it brings
    // back to 0.
    return {std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())),
            std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()))};
}

} // namespace ui
