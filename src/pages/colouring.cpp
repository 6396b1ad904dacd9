#include "colouring.h"

#include "raster/fill.h"

namespace pages {

QPoint pageOrigin(QSize view, QSize page)
{
    // Integer division truncates toward zero, as the layout wants for both signs.
    return {(view.width() - page.width()) / 2, (view.height() - page.height()) / 2};
}

raster::Rect fillArea(Page& page, int x, int y, raster::TColor seed, raster::TColor colour)
{
    const raster::Rect changed = raster::surfaceFill(page.bitmap(), x, y, seed, colour);
    // A fill that converted the page to 24 bits changed how pixels are stored, not what
    // they show, so only the filled rectangle needs drawing again.
    page.pixelsChanged(changed);
    return changed;
}

raster::Rect paintArea(Page& page, int x, int y, raster::TColor paint)
{
    if (x < 0 || y < 0 || x >= page.size().width() || y >= page.size().height())
        return {};
    const raster::TColor seed = page.bitmap().pixel(x, y);
    if (seed == raster::kBlack)
        return {};
    return fillArea(page, x, y, seed, paint);
}

} // namespace pages
