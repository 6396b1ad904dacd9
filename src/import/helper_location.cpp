/*
 * Returns the first candidate path that is a file, or throws when there is none. A folder set
 * through setHelperFolder() replaces the usual places instead of joining them, so a miss there has
 * no fallback.
 */
#include "helper_location.h"

#include "messages/messages.h"
#include "raster/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace importer {

namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString helperProgram()
{
    const QString file = QStringLiteral(PIMBOLA_IMPORT_HELPER_FILE);
    QStringList candidates;
    if (!folderOverride().isEmpty()) {
        candidates << QDir(folderOverride()).filePath(file);
    } else {
        const QDir programDir(QCoreApplication::applicationDirPath());
        candidates << programDir.filePath(file)
                   << QDir::cleanPath(programDir.filePath(QStringLiteral(PIMBOLA_INSTALLED_HELPER_DIR "/") + file));
    }
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    throw raster::Error(msg::text(msg::kNoImport).arg(msg::text(msg::kHelperMissing).arg(file)).toStdString());
}

void setHelperFolder(const QString& folder)
{
    // An empty folder brings the usual places back. Nothing locks this, so set it before other
    // threads look.
    folderOverride() = folder;
}

} // namespace importer
