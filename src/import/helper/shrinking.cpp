#include "shrinking.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace importer {

namespace {

// Rows narrower than this are converted to 32 bits several at a time, as many as make
// up this many pixels: a conversion has a cost of its own beside its pixels.
constexpr int kBatchPixels = 1 << 16;

// The bytes of one row in `format`, padded as QImage pads its rows.
qsizetype rowBytes(int width, QImage::Format format)
{
    return (qsizetype(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
}

// The sums of the row's pixels that each result column covers, `channels` bytes a
// pixel, each pixel weighted by the part of it covered. The pixels a column covers
// whole are summed in 32 bits, a run of 2^24 at a time (the most 32 bits always hold).
template <int channels, typename Span>
void sumColumns(const uchar* pixels, const std::vector<Span>& spans, std::uint64_t wholeWeight, double* sums)
{
    constexpr std::ptrdiff_t kRun = std::ptrdiff_t(channels) << 24;
    for (const Span& s : spans) {
        const uchar* first = pixels + std::size_t(s.first) * channels;
        const uchar* last = pixels + std::size_t(s.last) * channels;
        std::uint64_t whole[channels] = {};
        for (const uchar* p = first + channels; p < last;) {
            const uchar* end = p + std::min(kRun, last - p);
            std::uint32_t run[channels] = {};
            for (; p < end; p += channels)
                for (int c = 0; c < channels; ++c)
                    run[c] += p[c];
            for (int c = 0; c < channels; ++c)
                whole[c] += run[c];
        }
        for (int c = 0; c < channels; ++c)
            *sums++ = double(whole[c] * wholeWeight + first[c] * s.firstWeight + last[c] * s.lastWeight);
    }
}

} // namespace

RowShrinker::RowShrinker(QSize source, QSize target, QImage::Format rowFormat, const QList<QRgb>& colours)
    : source_(source), target_(target), rowFormat_(rowFormat), colours_(colours)
{
    if (source.isEmpty())
        return;
    rowBytes_ = std::size_t(rowBytes(source.width(), rowFormat));
    const bool grey = rowFormat == QImage::Format_Grayscale8;
    if (!grey && !target.isEmpty())
        batch_ = std::clamp(kBatchPixels / source.width(), 1, source.height());
    rows_.resize(std::size_t(batch_) * rowBytes_);
    if (target.isEmpty())
        return;
    QImage sample(1, 1, rowFormat);
    sample.setColorTable(colours);
    channels_ = grey ? 1 : 4;
    out_ = QImage(target, !grey && sample.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (out_.isNull()) // Qt's answer when memory runs out
        throw std::bad_alloc();

    // Source pixel x spans [x·tw, (x + 1)·tw), result column X spans [X·sw, (X + 1)·sw),
    // in 64 bits: their ends are products of two sides.
    const std::uint64_t sw = std::uint64_t(source.width()), tw = std::uint64_t(target.width());
    spans_.resize(std::size_t(target.width()));
    for (std::uint64_t x = 0; x < tw; ++x) {
        const std::uint64_t from = x * sw, to = from + sw;
        Span& s = spans_[std::size_t(x)];
        s.first = int(from / tw);
        s.last = int((to - 1) / tw);
        s.firstWeight = s.first == s.last ? sw : (std::uint64_t(s.first) + 1) * tw - from;
        s.lastWeight = s.first == s.last ? 0 : to - std::uint64_t(s.last) * tw;
    }
    across_.resize(std::size_t(target.width()) * std::size_t(channels_));
    down_.assign(across_.size(), 0.0);
}

void RowShrinker::push()
{
    if (out_.isNull() || rowsIn_ + waiting_ == source_.height())
        return;
    if (++waiting_ == batch_ || rowsIn_ + waiting_ == source_.height())
        takeRows();
}

void RowShrinker::takeRows()
{
    const int rows = std::exchange(waiting_, 0);
    if (channels_ == 1) {
        for (int y = 0; y < rows; ++y)
            addRow(rows_.data() + std::size_t(y) * rowBytes_);
        return;
    }
    // In 32 bits, as the result holds its pixels, whatever the rows' format.
    QImage batch(rows_.data(), source_.width(), rows, qsizetype(rowBytes_), rowFormat_);
    batch.setColorTable(colours_);
    const QImage converted = batch.convertToFormat(out_.format());
    if (converted.isNull())
        throw std::bad_alloc();
    for (int y = 0; y < rows; ++y)
        addRow(converted.constScanLine(y));
}

void RowShrinker::addRow(const uchar* pixels)
{
    if (channels_ == 1)
        sumColumns<1>(pixels, spans_, std::uint64_t(target_.width()), across_.data());
    else
        sumColumns<4>(pixels, spans_, std::uint64_t(target_.width()), across_.data());
    // Source row y spans [y·th, (y + 1)·th), result row Y spans [Y·sh, (Y + 1)·sh).
    const std::uint64_t sh = std::uint64_t(source_.height()), th = std::uint64_t(target_.height());
    const std::uint64_t top = std::uint64_t(rowsIn_++) * th, bottom = top + th;
    while (rowsOut_ < target_.height()) {
        const std::uint64_t rowTop = std::uint64_t(rowsOut_) * sh, rowBottom = rowTop + sh;
        const double weight = double(std::min(bottom, rowBottom) - std::max(top, rowTop));
        for (std::size_t i = 0; i < down_.size(); ++i)
            down_[i] += weight * across_[i];
        if (rowBottom > bottom)
            break;
        finishRow();
        if (rowBottom == bottom)
            break;
    }
}

void RowShrinker::finishRow()
{
    // Every result pixel's weights add up to sw·sh.
    const double scale = 1.0 / (double(source_.width()) * double(source_.height()));
    auto value = [&](std::size_t i) { return uchar(std::min(255.0, down_[i] * scale + 0.5)); }; // rounded
    uchar* out = out_.scanLine(rowsOut_++);
    if (channels_ == 1) {
        auto* pixels = reinterpret_cast<QRgb*>(out);
        for (std::size_t x = 0; x < down_.size(); ++x) {
            const uchar v = value(x);
            pixels[x] = qRgb(v, v, v);
        }
    } else {
        for (std::size_t i = 0; i < down_.size(); ++i)
            out[i] = value(i); // the bytes of the 32-bit pixels, as they came
    }
    std::fill(down_.begin(), down_.end(), 0.0);
}

QImage shrunk(const QImage& picture, QSize target)
{
    RowShrinker shrinker(picture.size(), target, picture.format(), picture.colorTable());
    // A picture made around someone else's pixels may pad its rows less than QImage would.
    const std::size_t bytes = std::size_t(std::min(picture.bytesPerLine(), rowBytes(picture.width(), picture.format())));
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(shrinker.nextRow(), picture.constScanLine(y), bytes);
        shrinker.push();
    }
    return shrinker.result();
}

} // namespace importer
