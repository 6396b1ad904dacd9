/*
 * Builds a page's name from its file's cleaned, shortened base name, numbered unless the count is
 * 1.
 */
#include "page_names.h"

#include "import_tuning.h"

#include <QFileInfo>

namespace importer {

namespace {

QString baseNameOf(const QString& path)
{
    QString name = QFileInfo(path).completeBaseName();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    // The limit counts UTF-8 bytes, so a surrogate pair is cut whole, never halved.
    while (name.toUtf8().size() > tuning::kMaxBaseBytes)
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    return name.trimmed().isEmpty() ? QStringLiteral("page") : name;
}

} // namespace

QString pageName(const QString& path, int index, int count)
{
    const QString base = baseNameOf(path);
    if (count == 1)
        return base;
    // Padding to the count's width keeps names in page order: index 6 of 12 gives "07".
    const int digits = int(QString::number(count).size());
    return QStringLiteral("%1 page %2").arg(base, QStringLiteral("%1").arg(index + 1, digits, 10, QChar(u'0')));
}

} // namespace importer
