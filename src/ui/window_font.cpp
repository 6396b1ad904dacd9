/*
 * Sizes the font in pixels, so screen DPI leaves its height alone.
 */
#include "window_font.h"

namespace ui {

QFont windowFont(int pixels, bool bold)
{
    QFont font(QString::fromLatin1(kWindowFontFamily));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace ui
