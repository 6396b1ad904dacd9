#pragma once

#include "pages/page.h"
#include "raster/color.h"

#include <QIcon>

#include <memory>

// The pictures built into the program. Their pixels are part of its behaviour: the
// paint colour is read from a swatch, and the brush's tuft is filled at (20, 20).
namespace assets {

// A 70 x 70, 24-bit swatch: a field of the colour in a (1, 1, 1) frame.
std::unique_ptr<pages::Page> swatchPicture(raster::TColor colour);

// The 126 x 139, 24-bit paintbrush on pure white, its 422-pixel tuft at (20, 20).
std::unique_ptr<pages::Page> brushPicture();

enum class Glyph { Prev, Next, Save, Help, Exit };
// The button glyph: the first image of the bitmap for every state but disabled, the
// second for disabled; olive is transparent.
QIcon glyphIcon(Glyph glyph);
QSize glyphSize(Glyph glyph);

// The 32 x 32, 16-colour icon of both windows and the task bar.
QIcon programIcon();

} // namespace assets
