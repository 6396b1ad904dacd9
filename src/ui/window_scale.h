#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

// A control's place in a window's layout, in layout pixels.
struct Place {
    int left, top, width, height;
};

// A window laid out in layout pixels, shown at a factor: positions, sizes and font
// heights times the factor, rounded. A rectangle is scaled by its edges, so controls
// that touch or overlap as laid out still do. At factor 1 everything is as laid out.
// A picture shown at the factor has one picture pixel to a layout pixel.
class WindowScale {
public:
    explicit WindowScale(double factor = 1) : factor_(factor) {}

    double factor() const { return factor_; }
    int operator()(int v) const;
    QPoint point(int left, int top) const { return {(*this)(left), (*this)(top)}; }
    QSize size(QSize s) const { return {(*this)(s.width()), (*this)(s.height())}; }
    QRect rect(int left, int top, int width, int height) const;
    QRect rect(const Place& place) const { return rect(place.left, place.top, place.width, place.height); }
    // A font height in pixels; never below one pixel.
    int fontPixels(int pixels) const;

    // The layout pixel that holds the centre of a window pixel; at factor 1 the window
    // pixel itself.
    QPoint layoutPixelAt(QPoint window) const;
    // The window pixels that layout pixels cover in part or whole.
    QRect covering(const QRect& layout) const;

private:
    double factor_;
};

// The largest factor, at most 1, at which a window of the client size with the frame
// around it fits into the available area. A screen too small for any sensible size
// gets the smallest factor that still leaves the window usable.
double fitFactor(QSize available, QSize client, QMargins frame);
inline constexpr double kSmallestFactor = 0.25;
// The largest factor, above 1 too, at which a window of the client size fills the
// area one way and fits the other: a full screen with no frame.
double fillFactor(QSize area, QSize client);

// Where a window's frame goes to stand centred in the area: never above or left of it.
QPoint centredIn(const QRect& area, QSize outer);
// Where a window's frame at outer goes to lie inside the area, moved as little as
// possible; one larger than the area keeps to its top-left.
QPoint keptInside(const QRect& area, const QRect& outer);

} // namespace ui
