#pragma once

// The letters on the alphabet pages: outlines of Liberation Sans Bold, each drawn as a
// shape a child colours in. The letters take the left part of the page; the picture
// is drawn beside them.
#include "page_canvas.h"

#include <QString>

namespace letters {

// The font the letters are cut from is on this machine (Debian: fonts-liberation).
// Without it another font would silently stand in and every letter page would change.
bool fontInstalled();

// The capital letter large at the top left, the small letter under it.
void capitalAndSmall(page_canvas::Canvas& c, const QString& capital, const QString& small);

// The capital letter alone, taller, above the place where a word is written.
void capital(page_canvas::Canvas& c, const QString& capital);

// A word in small letters across the bottom of the page, the letter at `marked` set in
// a frame: how the signs that begin no word are shown inside one.
void word(page_canvas::Canvas& c, const QString& word, int marked);

} // namespace letters
