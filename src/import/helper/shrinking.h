#pragma once

#include <QImage>
#include <QList>
#include <QSize>

#include <cstdint>
#include <vector>

namespace importer {

// Shrinks a picture that arrives a row at a time, top to bottom, to a smaller size,
// each new pixel the average of the source pixels it covers (those cut by its edges
// counting by the part covered). Each row is reduced across as it arrives and added
// into the row of the result being made, so what is held is a row of the source (a
// few rows of a narrow one) and rows of the result, whatever the source's shape: a
// picture a million pixels wide costs what its row does. Raises std::bad_alloc where
// Qt finds no memory for the result or for rows in 32 bits (it would give an empty
// picture, to be taken for the page).
// Cost: one pass over each row, and a few steps a result pixel for each row.
class RowShrinker {
public:
    // rowFormat: how the rows come (Grayscale8, RGBA8888, Indexed8 with its colours, …).
    RowShrinker(QSize source, QSize target, QImage::Format rowFormat, const QList<QRgb>& colours = {});

    // Where the next row goes (source width pixels in the row format), then push().
    uchar* nextRow() { return rows_.data() + std::size_t(waiting_) * rowBytes_; }
    void push();

    // The shrunk picture (RGB32, or ARGB32_Premultiplied where the rows have alpha),
    // once every row has been pushed.
    const QImage& result() const { return out_; }

private:
    // Where a result column lies across the source row: its first and last source
    // pixels and the parts of them it covers; the pixels between count whole.
    struct Span {
        int first = 0, last = 0;
        std::uint64_t firstWeight = 0, lastWeight = 0;
    };

    void takeRows();
    void addRow(const uchar* pixels);
    void finishRow();

    QSize source_, target_;
    QImage::Format rowFormat_;
    QList<QRgb> colours_;
    int channels_ = 1; // 1 for grey rows, else 4 (the bytes of a 32-bit pixel)
    std::size_t rowBytes_ = 0;
    int batch_ = 1;           // rows converted to 32 bits together
    std::vector<uchar> rows_; // rows pushed and not yet taken, in the row format
    int waiting_ = 0;
    std::vector<Span> spans_;
    std::vector<double> across_; // a row, summed across
    std::vector<double> down_;   // the result row being made, summed down
    QImage out_;
    int rowsIn_ = 0;  // source rows taken
    int rowsOut_ = 0; // result rows made
};

// A picture at a smaller size, made as above: a large grey picture is never copied
// to 32 bits whole.
QImage shrunk(const QImage& picture, QSize target);

} // namespace importer
