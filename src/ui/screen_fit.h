#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// What decides a window's scale and place on the screen it opens on.
struct ScreenFit {
    double factor = 1; // at most 1: the window as laid out on a screen large enough
    QRect available;   // the screen less the desktop's panels
    QMargins frame;    // the window manager's frame around the client area
};

// Fits a window of the client size (layout pixels) to the available area of the
// screen it is about to open on, frame included. On a screen with room to spare
// nothing is asked of the window system; otherwise the frame is what the window
// manager says it will be, or a generous guess where it cannot say before the window
// shows.
ScreenFit fitToScreen(QWidget* window, QSize client);

// The frame around a shown window, as far as the window system has told.
QMargins frameMargins(const QWidget& window);

// Guesses for what the platform cannot tell before a window shows: a title bar and
// thin borders, and on Wayland, which reports no panels, a desktop bar.
inline constexpr QMargins kUnknownFrame = {4, 40, 4, 4};
inline constexpr int kUnreportedPanels = 48;

} // namespace ui
