#include "picture_files.h"
#include "import/pdf_signature.h"

#include "lineart/line_art.h"
#include "png_rows.h"
#include "shrinking.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <poppler-qt6.h>

#include <cmath>
#include <mutex>

namespace importer {

namespace {

using protocol::Reason;

// An SVG is read whole, and none that is a page's picture comes near this.
constexpr qint64 kMostSvgBytes = qint64(64) << 20;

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

bool isSvg(const QString& suffix)
{
    return suffix == u"svg" || suffix == u"svgz";
}

std::unique_ptr<Poppler::Document> loadPdf(QIODevice& file)
{
    // Poppler reports what it repairs in a damaged file on stderr; the import says
    // itself what could not be read.
    static std::once_flag quiet;
    std::call_once(quiet, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
    file.seek(0);
    return Poppler::Document::load(&file);
}

class PdfFile final : public PictureFile {
public:
    explicit PdfFile(QIODevice& file) : document_(loadPdf(file))
    {
        if (!document_)
            throw PictureError(Reason::NotAPdf);
        if (document_->isLocked()) // before anything else is asked of it
            throw PictureError(Reason::PdfLocked);
        if (document_->numPages() <= 0)
            throw PictureError(Reason::PdfHasNoPages);
        document_->setRenderHint(Poppler::Document::Antialiasing);
        document_->setRenderHint(Poppler::Document::TextAntialiasing);
    }

    int pageCount() const override { return document_->numPages(); }

    QImage page(int index, int side) override
    {
        const auto number = std::uint32_t(index + 1);
        const std::unique_ptr<Poppler::Page> page = document_->page(index);
        if (!page)
            throw PictureError(Reason::PdfPageUnreadable, number);
        const QSizeF points = page->pageSizeF();
        if (!(points.width() > 0 && points.height() > 0))
            throw PictureError(Reason::PdfPageHasNoSize, number);
        const double dpi = 72.0 * side / std::max(points.width(), points.height()); // the longer side is `side` long
        QImage image = page->renderToImage(dpi, dpi);
        if (image.isNull())
            throw PictureError(Reason::PdfPageNotDrawn, number);
        return image;
    }

private:
    std::unique_ptr<Poppler::Document> document_;
};

class SvgFile final : public PictureFile {
public:
    explicit SvgFile(QIODevice& file)
    {
        if (file.size() > kMostSvgBytes || !file.seek(0) || !renderer_.load(file.readAll()))
            throw PictureError(Reason::NotASvg);
        size_ = renderer_.viewBoxF().size();
        if (size_.isEmpty())
            size_ = renderer_.defaultSize();
        if (size_.isEmpty())
            throw PictureError(Reason::SvgHasNoSize);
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

[[noreturn]] void tooLarge(QSize size)
{
    throw PictureError(Reason::TooLarge, std::uint32_t(size.width()), std::uint32_t(size.height()));
}

// A picture Qt's image readers read: PNG, JPEG, BMP, GIF, WebP, TIFF, …
class PixelPicture final : public PictureFile {
public:
    PixelPicture(QIODevice& file, const QString& suffix) : file_(file), suffix_(suffix.toLatin1())
    {
        // Qt's readers refuse to decode more than their limit (128 MB by default).
        static std::once_flag limit;
        std::call_once(limit, [] { QImageReader::setAllocationLimit(int(kMaxDecodedBytes >> 20)); });
    }

    int pageCount() const override { return 1; }

    QImage page(int, int side) override
    {
        file_.seek(0);
        QImageReader reader(&file_, suffix_); // the name's hint first, then the bytes
        reader.setAutoTransform(true);        // a photo's orientation as it was taken
        const QSize full = reader.size();
        QSize target;
        if (full.isValid() && (full.width() > side || full.height() > side))
            target = fitted(full, side);
        if (target.isValid()) {
            // Read at the size the page needs: JPEG's decoder shrinks as it decodes;
            // PNG is read a row at a time (Qt's reader would read it whole first).
            const QByteArray format = reader.format();
            if (format == "png") {
                file_.seek(0);
                const QImage image = readPngShrunk(file_, target);
                if (!image.isNull())
                    return image;
                file_.seek(0);
                reader.setDevice(&file_);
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
            throw PictureError(reader.error() == QImageReader::UnsupportedFormatError ? Reason::NotAPicture
                                                                                       : Reason::Damaged);
        }
        // Shrunk a band at a time: a large grey picture is never copied to 32 bits whole.
        if (target.isValid() && image.size() != target)
            return shrunk(image, image.size() == full ? target : target.transposed());
        return image;
    }

private:
    QIODevice& file_;
    QByteArray suffix_;
};

} // namespace

bool PictureFile::needsFonts(const QString& suffix)
{
    return isSvg(suffix.toLower());
}

bool PictureFile::isPdf(QIODevice& file)
{
    if (!file.seek(0))
        return false;
    const QByteArray start = file.peek(qint64(kPdfSignature.size()));
    return startsAsPdf(start.constData(), std::size_t(start.size()));
}

std::unique_ptr<PictureFile> PictureFile::open(QIODevice& file, const QString& suffix)
{
    const QString kind = suffix.toLower();
    if (isPdf(file))
        return std::make_unique<PdfFile>(file);
    if (isSvg(kind))
        return std::make_unique<SvgFile>(file);
    return std::make_unique<PixelPicture>(file, kind);
}

} // namespace importer
