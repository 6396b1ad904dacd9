#include "page_making.h"

#include "colourart/page_mask.h"

namespace importer {

lineart::Plane colouringMask(const QImage& picture, int side)
{
    // RGB32 (what JPEG and most scans decode to) already is ARGB32 with opaque alpha:
    // no copy of the whole picture.
    const QImage argb = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    return colourart::pageMask(reinterpret_cast<const std::uint32_t*>(argb.constBits()), argb.width(), argb.height(),
                               std::size_t(argb.bytesPerLine() / 4), side);
}

raster::Bitmap colouringPage(const QImage& picture)
{
    return lineart::toPage(colouringMask(picture));
}

} // namespace importer
