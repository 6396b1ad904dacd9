#include "opened_first.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace importer {

namespace {

// The families SVG and PDF pictures name most, and the generic ones fontconfig
// resolves them to.
constexpr const char* kUsualFamilies[] = {"sans-serif", "serif", "monospace", "Arial", "Helvetica",
                                          "Times New Roman", "Times", "Courier New", "DejaVu Sans"};

void loadEveryImageReader()
{
    QBuffer none;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        QImageReader reader(&none, format);
        reader.canRead(); // loads the format's plugin
    }
}

// Drawing a few letters in a family makes Qt find it and open its file, which the
// glyphs Qt caches then come from. (Qt opens font files again as it looks for a
// family's fallbacks: those opens are refused, and the text is drawn with what is open.)
void openFonts()
{
    QImage scratch(64, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (const char* family : kUsualFamilies)
        for (const bool bold : {false, true}) {
            QFont font(QString::fromLatin1(family));
            font.setBold(bold);
            painter.setFont(font);
            painter.drawText(0, 24, QStringLiteral("Aa Яя 1"));
        }
}

} // namespace

void openWhatDecodingNeeds(bool withFonts)
{
    loadEveryImageReader();
    if (withFonts)
        openFonts();
}

} // namespace importer
