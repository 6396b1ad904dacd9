/*
 * Shows a bitmap through a 32-bit copy made on first use. Whoever edits the bitmap must report the
 * changed rectangle to pixelsChanged, or an existing copy goes stale.
 */
#include "bitmap_page.h"

#include "raster/bmp_codec.h"

namespace pages {

BitmapPage::BitmapPage(raster::Bitmap bitmap) : bitmap_(std::move(bitmap)) {}

const QImage& BitmapPage::image() const
{
    if (image_.isNull() && !bitmap_.isEmpty()) {
        image_ = QImage(bitmap_.width(), bitmap_.height(), QImage::Format_RGB32);
        auto* first = reinterpret_cast<std::uint32_t*>(image_.bits());
        bitmap_.toArgb32({0, 0, bitmap_.width(), bitmap_.height()}, first, std::size_t(image_.bytesPerLine()) / 4);
    }
    return image_;
}

void BitmapPage::save(const std::string& path) const
{
    raster::writeBmpFile(bitmap_, path);
}

void BitmapPage::pixelsChanged(const raster::Rect& area)
{
    if (area.empty() || image_.isNull()) // not made yet: made whole when asked for
        return;
    // The pointer starts at the area's top-left pixel, while the stride stays that of the whole
    // image.
    auto* first = reinterpret_cast<std::uint32_t*>(image_.scanLine(area.top)) + area.left;
    bitmap_.toArgb32(area, first, std::size_t(image_.bytesPerLine()) / 4);
}

} // namespace pages
