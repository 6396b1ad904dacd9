#include "import/import_module.h"

#include "raster/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace importer {

namespace {

QString& moduleFolderOverride()
{
    static QString folder;
    return folder;
}

QStringList candidatePaths()
{
    const QString file = QStringLiteral(PIMBOLA_IMPORT_MODULE_FILE);
    if (!moduleFolderOverride().isEmpty())
        return {QDir(moduleFolderOverride()).filePath(file)};
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(file),
            QDir::cleanPath(programDir.filePath(QStringLiteral(PIMBOLA_INSTALLED_MODULE_DIR "/") + file))};
}

ImportEntry loadEntry()
{
    static ImportEntry entry = nullptr;
    if (entry)
        return entry;
    QString reason;
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path); // never unloaded: the readers it loads stay in use
        entry = reinterpret_cast<ImportEntry>(module.resolve(kImportEntryName));
        if (entry)
            return entry;
        reason = module.errorString();
        break;
    }
    if (reason.isEmpty())
        reason = QStringLiteral("%1 is missing").arg(QStringLiteral(PIMBOLA_IMPORT_MODULE_FILE));
    throw raster::Error(QStringLiteral("Pictures cannot be made into pages: %1").arg(reason).toStdString());
}

} // namespace

Outcome importThroughModule(const QStringList& files, const QString& folder, const QStringList& otherPageFolders)
{
    Outcome outcome;
    loadEntry()(files, folder, otherPageFolders, outcome);
    return outcome;
}

void setModuleFolder(const QString& folder)
{
    moduleFolderOverride() = folder;
}

} // namespace importer
