/*
 * Converts between DIBs and QImages for metafile records: dibImage decodes an embedded bitmap,
 * sourceRect cuts out the part a record asks for, and dibBytes encodes an image. A bitmap the
 * reader rejects becomes a null image instead of an exception, so playing can go on.
 */
#include "dib_image.h"

#include "raster/bmp_codec.h"
#include "raster/dib.h"
#include "raster/error.h"

#include <QPainter>

#include <algorithm>

namespace metafile {

QImage dibImage(std::span<const std::uint8_t> record, std::size_t headerOffset, std::size_t pixelOffset)
{
    try {
        const raster::MemorySource source(record);
        const raster::Bitmap bm = raster::readDib(source, {headerOffset, pixelOffset, false}).bitmap;
        QImage image(bm.width(), bm.height(), QImage::Format_RGB32);
        bm.toArgb32({0, 0, bm.width(), bm.height()}, reinterpret_cast<std::uint32_t*>(image.bits()),
                    std::size_t(image.bytesPerLine()) / 4);
        return image;
    } catch (const raster::Error&) {
        return {};
    }
}

std::vector<std::uint8_t> dibBytes(const QImage& source)
{
    QImage image(source.size(), QImage::Format_RGB32);
    // The DIB keeps no alpha, so transparency is blended into white before the pixels are copied.
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, source);
    raster::Bitmap bm(image.width(), image.height(), raster::HeldFormat{});
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = bm.row(y);
        for (int x = 0; x < image.width(); ++x) {
            out[3 * x] = std::uint8_t(qBlue(in[x]));
            out[3 * x + 1] = std::uint8_t(qGreen(in[x]));
            out[3 * x + 2] = std::uint8_t(qRed(in[x]));
        }
    }
    std::vector<std::uint8_t> file = raster::encodeBmp(bm);
    file.erase(file.begin(), file.begin() + 14); // a DIB is a BMP file without its file header
    return file;
}

QImage sourceRect(const QImage& image, int x, int yFromBottom, int width, int height)
{
    // Without a positive size there is no rectangle to cut, so the whole image is used.
    if (width <= 0 || height <= 0)
        return image;
    // In 64 bits: the record's numbers are the file's, and may be anything.
    const long long w = image.width(), h = image.height();
    // The offset counts up from the bottom edge: in an image 100 rows high, offset 10 and height
    // 30 give top 60, so rows 60 to 89 are taken.
    const long long top = h - yFromBottom - (long long)height;
    const long long left = std::clamp<long long>(x, 0, w), right = std::clamp<long long>((long long)x + width, 0, w);
    const long long upper = std::clamp<long long>(top, 0, h), lower = std::clamp<long long>(top + height, 0, h);
    if (right <= left || lower <= upper)
        return {}; // nothing of the bitmap lies there
    const QRect wanted(int(left), int(upper), int(right - left), int(lower - upper));
    // Returning the image itself shares its pixels instead of copying them.
    return wanted == image.rect() ? image : image.copy(wanted);
}

} // namespace metafile
