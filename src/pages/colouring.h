#pragma once

#include "page.h"

#include <QPoint>
#include <QSize>

namespace pages {

// Where a page's top-left pixel lies in a view: centred, the odd pixel on the right
// and bottom; a page larger than the view is cut on both sides alike.
QPoint pageOrigin(QSize view, QSize page);

// Surface fill of a bitmap page, keeping what it shows in step. Raises "Can only
// modify an image if it contains a bitmap" for other kinds.
raster::Rect fillArea(Page& page, int x, int y, raster::TColor seed, raster::TColor colour);

// A click on page pixel (x, y): outside the page or on a pure black outline nothing
// happens; otherwise the area under it takes the paint colour. Raises "Can only modify
// an image if it contains a bitmap" for other kinds before reading any pixel.
// Returns the changed rectangle in page pixels.
raster::Rect paintArea(Page& page, int x, int y, raster::TColor paint);

} // namespace pages
