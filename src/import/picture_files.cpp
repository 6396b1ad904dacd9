#include "picture_files.h"

#include "lineart/line_art.h"
#include "raster/error.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <poppler-qt6.h>

#include <cmath>
#include <memory>

namespace importer {

namespace {

[[noreturn]] void fail(const QString& reason)
{
    throw raster::Error(reason.toStdString());
}

QImage onWhite(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

std::vector<QImage> readPdf(const QString& path, int side)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        fail(QStringLiteral("not a PDF file that can be read"));
    if (document->isLocked())
        fail(QStringLiteral("the PDF file is protected by a password"));
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    std::vector<QImage> pages;
    for (int i = 0; i < document->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page = document->page(i);
        if (!page)
            fail(QStringLiteral("page %1 of the PDF file cannot be read").arg(i + 1));
        const QSizeF points = page->pageSizeF();
        if (points.width() <= 0 || points.height() <= 0)
            fail(QStringLiteral("page %1 of the PDF file has no size").arg(i + 1));
        const lineart::Size fit = lineart::fittedSize(int(std::ceil(points.width())), int(std::ceil(points.height())), side);
        const double dpi = 72.0 * fit.width / points.width();
        QImage image = page->renderToImage(dpi, dpi);
        if (image.isNull())
            fail(QStringLiteral("page %1 of the PDF file cannot be drawn").arg(i + 1));
        pages.push_back(std::move(image));
    }
    if (pages.empty())
        fail(QStringLiteral("the PDF file has no pages"));
    return pages;
}

QImage readSvg(const QString& path, int side)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        fail(QStringLiteral("not an SVG picture that can be read"));
    QSizeF size = renderer.viewBoxF().size();
    if (size.isEmpty())
        size = renderer.defaultSize();
    if (size.isEmpty())
        fail(QStringLiteral("the SVG picture has no size"));
    const lineart::Size fit = lineart::fittedSize(int(std::ceil(size.width())), int(std::ceil(size.height())), side);
    QImage image = onWhite(QSize(fit.width, fit.height));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

bool startsWith(QFile& file, const QByteArray& magic)
{
    return file.peek(magic.size()) == magic;
}

} // namespace

std::vector<QImage> readPictures(const QString& path, int side)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        fail(QStringLiteral("it is a folder"));
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (startsWith(file, "%PDF"))
        return readPdf(path, side);
    if (suffix == u"svg" || suffix == u"svgz")
        return {readSvg(path, side)};

    QImageReader reader(&file);
    reader.setAutoTransform(true); // a photo's orientation as it was taken
    QImage image = reader.read();
    if (image.isNull())
        fail(reader.error() == QImageReader::UnsupportedFormatError
                 ? QStringLiteral("not a picture this program can read")
                 : reader.errorString());
    return {image};
}

} // namespace importer
