#pragma once

#include <QImage>
#include <QPixmap>

namespace ui {

// The picture with every pixel of its bottom-left pixel's colour made transparent:
// how built-in glyphs and the brush mark what lets the window show through.
QPixmap transparentByBottomLeft(const QImage& image);

} // namespace ui
