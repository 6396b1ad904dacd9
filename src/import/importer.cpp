#include "importer.h"

#include "colourart/page_mask.h"
#include "lineart/line_art.h"
#include "picture_files.h"
#include "raster/bmp_codec.h"
#include "raster/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace importer {

namespace {

// The page's name without ".bmp": the file's, never hidden, never empty.
QString baseNameOf(const QString& path)
{
    QString name = QFileInfo(path).completeBaseName();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.trimmed().isEmpty() ? QStringLiteral("page") : name;
}

// Writes the page under the first free name. Creating the file exclusively makes
// "free" hold even against another program writing into the folder meanwhile.
QString writeNewPage(const QByteArray& bytes, const QDir& folder, const QStringList& otherFolders, const QString& base)
{
    auto takenElsewhere = [&](const QString& name) {
        return std::any_of(otherFolders.begin(), otherFolders.end(),
                           [&](const QString& other) { return QFileInfo::exists(QDir(other).filePath(name)); });
    };
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".bmp") : QStringLiteral("%1 %2.bmp").arg(base).arg(n);
        QFile file(folder.filePath(name));
        if (file.exists() || takenElsewhere(name))
            continue;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue; // taken between the look and the open
            throw raster::Error(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()).toStdString());
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            const QString reason = file.errorString();
            file.remove(); // never leave half a page behind
            throw raster::Error(QStringLiteral("cannot write %1: %2").arg(file.fileName(), reason).toStdString());
        }
        return file.fileName();
    }
}

} // namespace

raster::Bitmap colouringPage(const QImage& picture)
{
    // RGB32 (what JPEG and most scans decode to) already is ARGB32 with opaque alpha:
    // no copy of the whole picture.
    const QImage argb = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    return lineart::toPage(colourart::pageMask(reinterpret_cast<const std::uint32_t*>(argb.constBits()), argb.width(),
                                               argb.height(), std::size_t(argb.bytesPerLine() / 4)));
}

Outcome importFiles(const QStringList& files, const QString& folder, const QStringList& otherPageFolders)
{
    Outcome outcome;
    const QDir dir(folder);
    QDir().mkpath(folder); // a user's own pages folder may not be there yet; failing shows when writing
    const int side = lineart::workingSize(1, 1).width; // vector pictures are drawn at the measuring size
    for (const QString& path : files) {
        try {
            const std::vector<QImage> pictures = readPictures(path, side);
            const QString base = baseNameOf(path);
            const int digits = int(QString::number(pictures.size()).size());
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                const raster::Bitmap page = colouringPage(pictures[i]);
                const std::vector<std::uint8_t> bytes = raster::encodeBmp(page);
                const QString name = pictures.size() == 1
                                         ? base
                                         : QStringLiteral("%1 page %2").arg(base).arg(int(i + 1), digits, 10, QChar(u'0'));
                outcome.written << writeNewPage(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                                dir, otherPageFolders, name);
            }
        } catch (const std::exception& e) {
            outcome.failures << QStringLiteral("%1: %2").arg(path, QString::fromUtf8(e.what()));
        }
    }
    return outcome;
}

} // namespace importer
