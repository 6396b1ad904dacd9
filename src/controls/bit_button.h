#pragma once

#include <QPushButton>

// A push button with a glyph left of its caption (or alone, centred), the hand
// cursor, and an optional tool tip with a fixed showing time. Enter and Space press
// it while it has the focus.
class BitButton : public QPushButton {
public:
    BitButton(const QIcon& glyph, QSize glyphSize, const QString& caption, QWidget* parent = nullptr);

    void setTimedToolTip(const QString& text, int showMs);
};
