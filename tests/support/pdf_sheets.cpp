/*
 * Draws PDF files with the external program pdftoppm, examines the resulting pictures, and writes
 * a small PDF by hand. Both drawing functions go through draw, which differs only in the options
 * passed and reports failure as an empty list. The checks on sheets work on plain pixels, so they
 * need no knowledge of the PDF.
 */
#include "pdf_sheets.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace testing_support {

namespace {

QList<QImage> draw(const QString& pdf, const QStringList& options)
{
    // The directory and its files are deleted when this goes out of scope, so the sheets are
    // loaded into memory before returning.
    QTemporaryDir out;
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), QStringList(options) << pdf << out.filePath(QStringLiteral("sheet")));
    // waitForFinished is also false when the program could not be started, so a missing pdftoppm
    // ends here as well as a run of over two minutes.
    if (!pdftoppm.waitForFinished(120000) || pdftoppm.exitStatus() != QProcess::NormalExit || pdftoppm.exitCode() != 0)
        return {};
    QList<QImage> sheets;
    const QDir dir(out.path());
    // Sorting by name gives page order because the numbers are padded with zeros.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) // sheet-01.ppm, sheet-02.ppm, ...
        sheets << QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
    return sheets;
}

} // namespace

bool canDrawPdf()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QList<QImage> pdfSheets(const QString& pdf, int dpi)
{
    return draw(pdf, {QStringLiteral("-r"), QString::number(dpi)});
}

QImage pdfSheetRegion(const QString& pdf, int sheet, int dpi, const QRect& region)
{
    // Equal first and last sheets leave one picture at most; a failed run gives a null image.
    const QList<QImage> drawn = draw(pdf, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                           QString::number(sheet), QStringLiteral("-l"), QString::number(sheet),
                                           QStringLiteral("-x"), QString::number(region.x()), QStringLiteral("-y"),
                                           QString::number(region.y()), QStringLiteral("-W"),
                                           QString::number(region.width()), QStringLiteral("-H"),
                                           QString::number(region.height())});
    return drawn.isEmpty() ? QImage() : drawn.first();
}

QRect inkBounds(const QImage& sheet)
{
    // A null rectangle united with another yields the other, so the first inked pixel starts the
    // bounds and a blank sheet returns a null one. The mask leaves alpha out of the comparison.
    QRect bounds;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if ((sheet.pixel(x, y) & RGB_MASK) != RGB_MASK)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int pixelsOffThePage(const QImage& sheet, const QImage& page, const QRect& placed)
{
    constexpr int kTolerance = 40;
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance
               && std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
    };
    const double sx = double(placed.width()) / page.width(), sy = double(placed.height()) / page.height();
    int off = 0;
    // The outermost pixels lack some neighbours and are skipped, so a page under three pixels in
    // either direction counts 0.
    for (int y = 1; y + 1 < page.height(); ++y)
        for (int x = 1; x + 1 < page.width(); ++x) {
            const QRgb colour = page.pixel(x, y);
            bool inside = true;
            for (int dy = -1; dy <= 1 && inside; ++dy)
                for (int dx = -1; dx <= 1 && inside; ++dx)
                    inside = page.pixel(x + dx, y + dy) == colour;
            if (!inside)
                continue;
            // Half a pixel is added to hit the centre: with a page 100 wide placed at 400, sx is 4
            // and pixel 10 is looked up 42 to the right of placed.left(). A point beyond the sheet
            // counts as off.
            const QPoint at(placed.left() + int((x + 0.5) * sx), placed.top() + int((y + 0.5) * sy));
            if (!sheet.rect().contains(at) || !near(sheet.pixel(at), colour))
                ++off;
        }
    return off;
}

QByteArray sharedPagesPdf(int pages)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    // An object's number is its place in offsets, so the order of these calls fixes the
    // references: 1 catalogue, 2 page tree, 3 shared content, pages from 4. The offset is noted
    // before the text is appended, as the table must point at the object's first byte.
    const auto object = [&](const QByteArray& body) {
        offsets << pdf.size();
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const QByteArray drawing = "4 w 100 100 400 300 re S";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(4 + i) + " 0 R ";
    object("<< /Type /Pages /Count " + QByteArray::number(pages) + " /Kids [" + kids + "] >>");
    object("<< /Length " + QByteArray::number(drawing.size()) + " >>\nstream\n" + drawing + "\nendstream");
    for (int i = 0; i < pages; ++i)
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 500] /Contents 3 0 R >>");
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, for the free object 0. Entries must be
    // exactly 20 bytes, hence the padding and the space before the newline; object 1, after the 9
    // byte header, gets 0000000009.
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype at : offsets)
        pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace testing_support
