#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace ui {

// The frame the window manager will put around a top-level window that has not been
// shown yet, in the window's pixels. Known on X11: no frame without a window manager,
// else what the manager answers when asked (a manager that cannot tell gives none).
// Unknown elsewhere. Makes the window's native window.
std::optional<QMargins> frameBeforeShowing(QWidget* window);

} // namespace ui
