#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

// A window laid out in layout pixels, shown at a factor: positions, sizes and font
// heights times the factor, rounded. A rectangle is scaled by its edges, so controls
// that touch or overlap as laid out still do. At factor 1 everything is as laid out.
class WindowScale {
public:
    explicit WindowScale(double factor = 1) : factor_(factor) {}

    double factor() const { return factor_; }
    int operator()(int v) const;
    QPoint point(int left, int top) const { return {(*this)(left), (*this)(top)}; }
    QSize size(QSize s) const { return {(*this)(s.width()), (*this)(s.height())}; }
    QRect rect(int left, int top, int width, int height) const;
    // A font height in pixels; never below one pixel.
    int fontPixels(int pixels) const;

private:
    double factor_;
};

// The largest factor, at most 1, at which a window of the client size with the frame
// around it fits into the available area. A screen too small for any sensible size
// gets the smallest factor that still leaves the window usable.
double fitFactor(QSize available, QSize client, QMargins frame);
inline constexpr double kSmallestFactor = 0.25;

// Where a window's frame goes to stand centred in the area: never above or left of it.
QPoint centredIn(const QRect& area, QSize outer);
// Where a window's frame at outer goes to lie inside the area, moved as little as
// possible; one larger than the area keeps to its top-left.
QPoint keptInside(const QRect& area, const QRect& outer);

} // namespace ui
