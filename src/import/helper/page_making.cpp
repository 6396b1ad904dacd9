#include "page_making.h"

#include "colourart/page_mask.h"
#include "colourart/sheet.h"

namespace importer {

lineart::Plane colouringMask(const QImage& picture, int side)
{
    // RGB32 (what JPEG and most scans decode to) already is ARGB32 with opaque alpha:
    // no copy of the whole picture.
    const QImage argb = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(argb.constBits());
    const auto pixelsPerRow = std::size_t(argb.bytesPerLine() / 4);
    // A photo of a sheet of paper lying on a table is the page of the sheet alone.
    if (const std::optional<colourart::Sheet> sheet = colourart::findSheet(pixels, argb.width(), argb.height(), pixelsPerRow)) {
        const colourart::SheetPicture alone = colourart::sheetAlone(pixels, argb.width(), argb.height(), pixelsPerRow, *sheet,
                                                                    lineart::workingSize(1, 1, side).width);
        return colourart::pageMask(alone.argb.data(), alone.width, alone.height, std::size_t(alone.width), side);
    }
    return colourart::pageMask(pixels, argb.width(), argb.height(), pixelsPerRow, side);
}

raster::Bitmap colouringPage(const QImage& picture)
{
    return lineart::toPage(colouringMask(picture));
}

} // namespace importer
