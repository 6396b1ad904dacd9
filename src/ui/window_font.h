#pragma once

#include <QFont>

namespace ui {

// The one family both windows write in; fontconfig maps it to a metric-compatible
// serif where it is not installed.
inline constexpr const char* kWindowFontFamily = "Times New Roman";

// The window font at a height in pixels.
QFont windowFont(int pixels, bool bold = false);

} // namespace ui
