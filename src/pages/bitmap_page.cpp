#include "bitmap_page.h"

#include "raster/bmp_codec.h"
#include "raster/error.h"
#include "raster/messages.h"

namespace pages {

BitmapPage::BitmapPage(raster::Bitmap bitmap) : bitmap_(std::move(bitmap))
{
    if (bitmap_.isEmpty())
        return;
    // Asked for now, filled when first drawn: memory the system cannot give is a
    // message while loading, never a crash when the page is painted.
    image_ = QImage(bitmap_.width(), bitmap_.height(), QImage::Format_RGB32);
    if (image_.isNull())
        throw raster::Error(raster::msg::outOfMemory(bitmap_.width(), bitmap_.height()));
}

const QImage& BitmapPage::image() const
{
    if (!converted_ && !bitmap_.isEmpty()) {
        converted_ = true;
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
    if (area.empty() || !converted_) // not made yet: made whole when asked for
        return;
    auto* first = reinterpret_cast<std::uint32_t*>(image_.scanLine(area.top)) + area.left;
    bitmap_.toArgb32(area, first, std::size_t(image_.bytesPerLine()) / 4);
}

} // namespace pages
