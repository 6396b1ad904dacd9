#pragma once

#include "bitmap.h"
#include "color.h"

namespace raster {

// Surface fill: the 4-connected region of pixels whose colour equals seedColor in all
// 24 bits, starting at (x, y), takes fillColor. The region is taken as the picture was
// before the fill. Nothing changes when the seed lies outside the bitmap, its pixel is
// not of seedColor, or fillColor equals seedColor.
//
// A page whose format cannot store fillColor exactly (a colour table without it, or
// too few bits) is first converted to 24 bits per pixel.
//
// Cost: each pixel of the region is written once and each row next to it read about
// twice; working storage is a stack of row segments that grows with the region's
// outline, never with call depth. A region that branches again and again (a maze) is
// finished in two bit maps of the page, one bit a pixel each, for a read and a write of
// the whole page. Returns the changed rectangle (empty: no change).
Rect surfaceFill(Bitmap& bitmap, int x, int y, TColor seedColor, TColor fillColor);

} // namespace raster
