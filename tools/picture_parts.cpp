// Shows what picture import decided for each part of a picture: prints the kind of
// picture and writes its ink, its areas of colour and its page as PNG files beside
// OUT (OUT.ink.png, OUT.colour.png, OUT.page.png), black where the part is.
// Usage: picture_parts PICTURE OUT
#include "colourart/picture_parts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// An SVG at the size the import helper draws it at, other files as they are.
QImage pictureOf(const QString& path)
{
    if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return QImage(path);
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    const QSizeF size = svg.viewBoxF().size().isEmpty() ? QSizeF(svg.defaultSize()) : svg.viewBoxF().size();
    const double scale = 1400 / std::max(size.width(), size.height());
    QImage image((size * scale).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p);
    return image;
}

bool write(const lineart::Plane& mask, const QString& path)
{
    QImage image(mask.width, mask.height, QImage::Format_Grayscale8);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            image.scanLine(y)[x] = mask.at(x, y) ? 0 : 255;
    return image.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_parts PICTURE OUT\n");
        return 2;
    }
    const QImage picture = pictureOf(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "picture_parts: cannot read %s\n", argv[1]);
        return 1;
    }
    const colourart::PictureParts parts =
        colourart::pictureParts(reinterpret_cast<const std::uint32_t*>(picture.constBits()), picture.width(), picture.height(),
                                std::size_t(picture.bytesPerLine() / 4));
    const QString out = QString::fromLocal8Bit(argv[2]);
    std::printf("%s\n", colourart::kindName(parts.kind));
    const bool ok = write(parts.ink, out + QStringLiteral(".ink.png")) && write(parts.colour, out + QStringLiteral(".colour.png")) &&
                    write(parts.page, out + QStringLiteral(".page.png"));
    return ok ? 0 : 1;
}
