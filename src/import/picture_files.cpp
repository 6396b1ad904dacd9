#include "picture_files.h"

#include "lineart/line_art.h"
#include "messages.h"
#include "png_rows.h"
#include "raster/error.h"
#include "shrinking.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <poppler-qt6.h>

#include <cmath>
#include <mutex>

namespace importer {

namespace {

[[noreturn]] void fail(const QString& reason)
{
    throw raster::Error(reason.toStdString());
}

[[noreturn]] void fail(const char* reason)
{
    fail(msg::text(reason));
}

QSize fitted(QSize size, int side)
{
    const lineart::Size fit = lineart::fittedSize(size.width(), size.height(), side);
    return {fit.width, fit.height};
}

// A drawing's size may be any number, a fraction of a pixel or beyond an int: scaled
// first to a longer side of 2^20, where whole numbers keep its proportions.
QSize fitted(QSizeF size, int side)
{
    const QSizeF scaled = size.scaled(QSizeF(1 << 20, 1 << 20), Qt::KeepAspectRatio);
    auto whole = [](qreal length) { return int(std::max(1.0, std::round(length))); };
    return fitted(QSize(whole(scaled.width()), whole(scaled.height())), side);
}

QImage onWhite(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

bool isPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.peek(4) == "%PDF";
}

bool isSvg(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"svg" || suffix == u"svgz";
}

std::unique_ptr<Poppler::Document> loadPdf(const QString& path)
{
    // Poppler reports what it repairs in a damaged file on stderr; the import says
    // itself what could not be read.
    static std::once_flag quiet;
    std::call_once(quiet, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
    return Poppler::Document::load(path);
}

class PdfFile final : public PictureFile {
public:
    PdfFile(const QString& path, const std::atomic<bool>& cancelled) : document_(loadPdf(path)), cancelled_(cancelled)
    {
        if (!document_)
            fail(msg::kNotAPdf);
        if (document_->isLocked()) // before anything else is asked of it
            fail(msg::kPdfLocked);
        if (document_->numPages() <= 0)
            fail(msg::kPdfHasNoPages);
        document_->setRenderHint(Poppler::Document::Antialiasing);
        document_->setRenderHint(Poppler::Document::TextAntialiasing);
    }

    int pageCount() const override { return document_->numPages(); }

    QImage page(int index, int side) override
    {
        const QString number = QString::number(index + 1);
        const std::unique_ptr<Poppler::Page> page = document_->page(index);
        if (!page)
            fail(msg::text(msg::kPdfPageUnreadable).arg(number));
        const QSizeF points = page->pageSizeF();
        if (!(points.width() > 0 && points.height() > 0))
            fail(msg::text(msg::kPdfPageHasNoSize).arg(number));
        const double dpi = 72.0 * side / std::max(points.width(), points.height()); // the longer side is `side` long
        // Drawn one page at a time into one picture of the page's size; a drawing
        // that takes long stops between its steps when the import is cancelled.
        QImage image = page->renderToImage(dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr,
                                           &PdfFile::shouldStop, QVariant::fromValue(quintptr(&cancelled_)));
        if (cancelled_)
            return {};
        if (image.isNull())
            fail(msg::text(msg::kPdfPageNotDrawn).arg(number));
        return image;
    }

private:
    static bool shouldStop(const QVariant& flag)
    {
        return reinterpret_cast<const std::atomic<bool>*>(flag.value<quintptr>())->load(std::memory_order_relaxed);
    }

    std::unique_ptr<Poppler::Document> document_;
    const std::atomic<bool>& cancelled_;
};

// Qt SVG draws a picture in one call that cannot be interrupted.
class SvgFile final : public PictureFile {
public:
    explicit SvgFile(const QString& path) : renderer_(path)
    {
        if (!renderer_.isValid())
            fail(msg::kNotASvg);
        size_ = renderer_.viewBoxF().size();
        if (size_.isEmpty())
            size_ = renderer_.defaultSize();
        if (size_.isEmpty())
            fail(msg::kSvgHasNoSize);
    }

    int pageCount() const override { return 1; }

    QImage page(int, int side) override
    {
        QImage image = onWhite(fitted(size_, side));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer_.render(&painter);
        return image;
    }

private:
    QSvgRenderer renderer_;
    QSizeF size_;
};

qsizetype decodedBytes(QSize size, QImage::Format format)
{
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return (qsizetype(size.width()) * bits + 31) / 32 * 4 * size.height();
}

// A picture Qt's image readers read: PNG, JPEG, BMP, GIF, WebP, TIFF, …
class PixelPicture final : public PictureFile {
public:
    PixelPicture(const QString& path, const std::atomic<bool>& cancelled) : path_(path), cancelled_(cancelled)
    {
        // Qt's readers refuse to decode more than their limit (128 MB by default).
        static std::once_flag limit;
        std::call_once(limit, [] { QImageReader::setAllocationLimit(int(kMaxDecodedBytes >> 20)); });
    }

    int pageCount() const override { return 1; }

    QImage page(int, int side) override
    {
        QImageReader reader(path_);
        reader.setAutoTransform(true); // a photo's orientation as it was taken
        const QSize full = reader.size();
        QSize target;
        if (full.isValid() && (full.width() > side || full.height() > side))
            target = fitted(full, side);
        if (target.isValid()) {
            // Read at the size the page needs: JPEG's decoder shrinks as it decodes;
            // PNG is read a row at a time (Qt's reader would read it whole first).
            const QByteArray format = reader.format();
            if (format == "png") {
                const QImage image = readPngShrunk(path_, target, cancelled_);
                if (!image.isNull() || cancelled_)
                    return image;
            } else if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
                reader.setScaledSize(target);
                target = {};
            }
            if (target.isValid() && decodedBytes(full, reader.imageFormat()) > kMaxDecodedBytes)
                tooLarge(full);
        }
        QImage image = reader.read();
        if (image.isNull()) {
            if (full.isValid() && decodedBytes(full, reader.imageFormat()) > kMaxDecodedBytes)
                tooLarge(full);
            fail(reader.error() == QImageReader::UnsupportedFormatError ? msg::text(msg::kNotAPicture)
                                                                         : reader.errorString());
        }
        // Shrunk a band at a time: a large grey picture is never copied to 32 bits whole.
        if (target.isValid() && image.size() != target)
            return shrunk(image, image.size() == full ? target : target.transposed());
        return image;
    }

private:
    [[noreturn]] static void tooLarge(QSize size)
    {
        fail(msg::text(msg::kTooLarge).arg(QString::number(size.width()), QString::number(size.height())));
    }

    QString path_;
    const std::atomic<bool>& cancelled_;
};

} // namespace

std::unique_ptr<PictureFile> PictureFile::open(const QString& path, const std::atomic<bool>& cancelled)
{
    if (QFileInfo(path).isDir())
        fail(msg::kIsAFolder);
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(file.errorString());
    }
    if (isPdf(path))
        return std::make_unique<PdfFile>(path, cancelled);
    if (isSvg(path))
        return std::make_unique<SvgFile>(path);
    return std::make_unique<PixelPicture>(path, cancelled);
}

int PictureFile::countPages(const QString& path)
{
    if (!isPdf(path))
        return 1;
    const std::unique_ptr<Poppler::Document> document = loadPdf(path);
    return document && !document->isLocked() ? std::max(1, document->numPages()) : 1;
}

} // namespace importer
