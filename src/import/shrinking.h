#pragma once

#include <QImage>
#include <QList>
#include <QSize>

namespace importer {

// Shrinks a picture that arrives a row at a time, top to bottom, to a smaller size,
// each new pixel the average of those it covers (Qt's smooth scaling), a band of rows
// at a time: only the band is ever held, and converted to 32 bits, never the whole.
class RowShrinker {
public:
    // rowFormat: how the rows come (Grayscale8, RGBA8888, Indexed8 with its colours, …).
    RowShrinker(QSize source, QSize target, QImage::Format rowFormat, const QList<QRgb>& colours = {});

    // Where the next row goes (source width pixels in the row format), then push().
    uchar* nextRow() { return band_.scanLine(filled_); }
    void push();

    // The shrunk picture, once every row has been pushed.
    const QImage& result() const { return out_; }

private:
    qsizetype firstRowOf(int outRow) const;

    QSize source_, target_;
    int outRowsPerBand_;
    QImage band_, out_;
    int filled_ = 0;  // rows in the band
    int outDone_ = 0; // rows of the result made
};

// A picture at a smaller size, made as above: a large grey picture is never copied
// to 32 bits whole.
QImage shrunk(const QImage& picture, QSize target);

} // namespace importer
