#include "colouring.h"

#include "raster/fill.h"

namespace pages {

QPoint pageOrigin(QSize view, QSize page)
{
    // Integer division truncates toward zero, as the layout wants for both signs.
    return {(view.width() - page.width()) / 2, (view.height() - page.height()) / 2};
}

raster::Rect paintArea(Page& page, int x, int y, raster::TColor paint)
{
    raster::Bitmap& bm = page.bitmap();
    if (!bm.contains(x, y))
        return {};
    const raster::TColor seed = bm.pixel(x, y);
    if (seed == raster::kBlack)
        return {};
    const raster::Rect changed = raster::surfaceFill(bm, x, y, seed, paint);
    if (!changed.empty()) {
        // A fill that converted the page to 24 bits may have changed how every pixel
        // is stored, not what it shows, so only the filled rectangle needs redrawing.
        page.pixelsChanged(changed);
    }
    return changed;
}

} // namespace pages
