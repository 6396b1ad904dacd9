#pragma once

#include "lineart/line_art.h"
#include "raster/bitmap.h"

#include <QImage>

namespace importer {

// The ink mask of the colouring page made from a picture: 1 for black, 0 for white,
// fitted into side × side.
lineart::Plane colouringMask(const QImage& picture, int side = lineart::kPageSide);

// The same as a page: pure black outlines on white, one bit a pixel.
raster::Bitmap colouringPage(const QImage& picture);

} // namespace importer
