#pragma once

#include "ink_drawings.h"
#include "raster/bitmap.h"

#include <QTransform>

namespace testing_support {

// What a child must find on the page made from a black-and-white drawing: black still
// black, each outline still one line (no white sliver along its middle), a silhouette
// outlined rather than a blot, and every area one area that a click fills. The drawing's
// units are mapped onto the page by toPage. Reports what fails as test failures.
void expectInkDrawingKept(const InkDrawing& drawing, const QTransform& toPage, raster::Bitmap page);

} // namespace testing_support
