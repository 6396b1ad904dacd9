/*
 * Tries the scale with a guessed frame first, and asks for the expected one only when that falls
 * below 1.
 */
#include "screen_fit.h"

#include "frame_extents.h"
#include "window_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

ScreenFit fitToScreen(QWidget* window, QSize client)
{
    const QScreen* screen = window->screen(); // where a new window opens
    ScreenFit fit{1, screen->availableGeometry(), kUnknownFrame};
    // An available area equal to the whole screen means no panel was reported, so the top edge
    // moves down 48 pixels.
    if (QGuiApplication::platformName() == QLatin1String("wayland") && fit.available == screen->geometry())
        fit.available.setTop(fit.available.top() + kUnreportedPanels);
    if (fitFactor(fit.available.size(), client, fit.frame) >= 1)
        return fit;
    if (const std::optional<QMargins> frame = frameBeforeShowing(window))
        fit.frame = *frame;
    fit.factor = fitFactor(fit.available.size(), client, fit.frame);
    return fit;
}

QMargins frameMargins(const QWidget& window)
{
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    // Both rectangles' right() is left + width - 1, so the missing pixel cancels out.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace ui
