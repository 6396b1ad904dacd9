#include "bitmap_page.h"

#include "raster/bmp_codec.h"

namespace pages {

BitmapPage::BitmapPage(raster::Bitmap bitmap) : bitmap_(std::move(bitmap))
{
    if (!bitmap_.isEmpty()) {
        image_ = QImage(bitmap_.width(), bitmap_.height(), QImage::Format_RGB32);
        pixelsChanged({0, 0, bitmap_.width(), bitmap_.height()});
    }
}

void BitmapPage::save(const std::string& path) const
{
    raster::writeBmpFile(bitmap_, path);
}

void BitmapPage::pixelsChanged(const raster::Rect& area)
{
    if (area.empty() || image_.isNull())
        return;
    auto* first = reinterpret_cast<std::uint32_t*>(image_.scanLine(area.top)) + area.left;
    bitmap_.toArgb32(area, first, std::size_t(image_.bytesPerLine()) / 4);
}

} // namespace pages
