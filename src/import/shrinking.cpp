/*
 * Gathers incoming rows in a band, scales the band once it holds the source rows of its output
 * rows, and copies the result into place. firstRowOf() sets the borders between bands, so exactly
 * the source's height in rows must be pushed.
 */
#include "shrinking.h"

#include <algorithm>
#include <cstring>

namespace importer {

namespace {

// A band converted to 32 bits holds about this much.
constexpr qsizetype kBandBytes = 16 << 20;

} // namespace

RowShrinker::RowShrinker(QSize source, QSize target, QImage::Format rowFormat, const QList<QRgb>& colours)
    : source_(source), target_(target)
{
    // Rounded up to stay within kBandBytes: 8000 × 6000 to 1600 × 1200 counts 6 rows for each
    // output row, so 16777216 / 192000 gives 87 output rows a band.
    const qsizetype rowsPerOutRow = source.height() / target.height() + 1;
    outRowsPerBand_ = int(std::clamp<qsizetype>(kBandBytes / (qsizetype(source.width()) * 4 * rowsPerOutRow), 1,
                                                target.height()));
    // A later band can be one row longer than the first: 7 rows shrunk to 3 start at 0, 2 and 4,
    // which makes 2, 2 and 3 rows.
    const int bandRows = int(firstRowOf(outRowsPerBand_) + 1);
    band_ = QImage(source.width(), std::min(bandRows, source.height()), rowFormat);
    band_.setColorTable(colours);
}

qsizetype RowShrinker::firstRowOf(int outRow) const
{
    // Multiplied in qsizetype, as 60000 × 60000 overflows an int. For outRow equal to the target
    // height it gives the source height, so no row is left over.
    return qsizetype(outRow) * source_.height() / target_.height();
}

void RowShrinker::push()
{
    ++filled_;
    const int outEnd = std::min(outDone_ + outRowsPerBand_, target_.height());
    if (filled_ < firstRowOf(outEnd) - firstRowOf(outDone_))
        return;
    // The band's own rows, not the buffer's spare ones below them.
    QImage rows(band_.constBits(), band_.width(), filled_, band_.bytesPerLine(), band_.format());
    // The wrapped pixels come without their colours, which Indexed8 rows need for the conversion.
    rows.setColorTable(band_.colorTable());
    // In 32 bits, so that every band is scaled alike, whatever the rows' format.
    const QImage::Format format = rows.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage part = rows.convertToFormat(format).scaled(target_.width(), outEnd - outDone_, Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation);
    if (out_.isNull())
        out_ = QImage(target_, format);
    // Both images have the target's width and 32 bits a pixel, so their lines are equally long.
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(out_.scanLine(outDone_ + y), part.constScanLine(y), std::size_t(part.bytesPerLine()));
    outDone_ = outEnd;
    filled_ = 0;
}

QImage shrunk(const QImage& picture, QSize target)
{
    RowShrinker shrinker(picture.size(), target, picture.format(), picture.colorTable());
    const std::size_t rowBytes = std::size_t(picture.bytesPerLine());
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(shrinker.nextRow(), picture.constScanLine(y), rowBytes);
        shrinker.push();
    }
    return shrinker.result();
}

} // namespace importer
