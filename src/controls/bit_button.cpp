#include "bit_button.h"

BitButton::BitButton(const QIcon& glyph, QSize glyphSize, const QString& caption, QWidget* parent)
    : QPushButton(glyph, caption, parent)
{
    setIconSize(glyphSize);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(true); // Enter presses the focused button, as Space does
}

void BitButton::setTimedToolTip(const QString& text, int showMs)
{
    setToolTip(text);
    setToolTipDuration(showMs);
}
