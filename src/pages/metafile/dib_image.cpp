#include "dib_image.h"

#include "raster/bmp_codec.h"
#include "raster/dib.h"
#include "raster/error.h"

#include <QPainter>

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
    if (width <= 0 || height <= 0)
        return image;
    const QRect wanted(x, image.height() - yFromBottom - height, width, height);
    if (wanted == image.rect())
        return image;
    return image.copy(wanted);
}

} // namespace metafile
