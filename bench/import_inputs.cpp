// Large files to import, and the reference readers the import is measured against.
//   import_inputs pdf FILE PAGES    a colouring book: A4 pages, each a drawing in lines
//   import_inputs png FILE SIDE [HEIGHT]   a grey PNG, SIDE × SIDE (or SIDE × HEIGHT),
//                                   rings in a frame (ellipses when it is not square)
//   import_inputs jpeg FILE SIDE    the same as a JPEG, square
//   import_inputs qt-read FILE      reads a picture whole with Qt, as the import did
// The pictures are written a row at a time, so that any size can be made.
#include "support/large_pictures.h"
#include "support/line_drawing.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

int writePdf(const char* path, int pages)
{
    const bool written = testing_support::writePdf(QString::fromLocal8Bit(path), QSizeF(595, 842), pages, [](QPainter& p, int page) {
        p.save();
        p.translate(0, 140);
        p.scale(0.595, 0.595);
        testing_support::paintDrawing(p, {.lineWidth = 3});
        p.restore();
        p.drawText(QRectF(0, 760, 595, 40), Qt::AlignCenter, QString::number(page + 1));
    });
    return written ? 0 : 1;
}

int qtRead(const char* path)
{
    QImageReader::setAllocationLimit(0); // no limit: what reading it whole takes
    const QImage image(QString::fromLocal8Bit(path));
    std::printf("%d x %d\n", image.width(), image.height());
    return image.isNull() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: import_inputs pdf|png|jpeg|qt-read FILE [N [HEIGHT]]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string what = argv[1];
    const int n = argc > 3 ? std::atoi(argv[3]) : 0;
    if (what == "pdf")
        return writePdf(argv[2], n);
    if (what == "png")
        return testing_support::writeLargePng(argv[2], n, argc > 4 ? std::atoi(argv[4]) : n) ? 0 : 1;
    if (what == "jpeg")
        return testing_support::writeLargeJpeg(argv[2], n) ? 0 : 1;
    if (what == "qt-read")
        return qtRead(argv[2]);
    return 2;
}
