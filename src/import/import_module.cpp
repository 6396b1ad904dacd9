/*
 * Loads the picture import library on first use and turns what its entry function returns into an
 * owned job or an exception. startImportThroughModule() gets the function from loadEntry(), which
 * tries candidatePaths() in order and keeps the resolved address. Once that has succeeded,
 * setModuleFolder() has no further effect.
 */
#include "import/import_module.h"

#include "messages.h"
#include "raster/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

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
    // An override replaces the usual places instead of being tried before them.
    if (!moduleFolderOverride().isEmpty())
        return {QDir(moduleFolderOverride()).filePath(file)};
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(file),
            QDir::cleanPath(programDir.filePath(QStringLiteral(PIMBOLA_INSTALLED_MODULE_DIR "/") + file))};
}

StartImportEntry loadEntry()
{
    static QMutex loading;
    static StartImportEntry entry = nullptr;
    // Held through the whole search, so threads arriving together load the module once and the
    // later ones find the entry set.
    const QMutexLocker locked(&loading);
    if (entry)
        return entry;
    QString reason;
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path); // never unloaded: the readers it loads stay in use
        entry = reinterpret_cast<StartImportEntry>(module.resolve(kStartImportEntryName));
        if (entry)
            return entry;
        reason = module.errorString();
        // A module that exists but fails to load ends the search, so its own error is reported.
        // The entry stays null, and the next call tries again.
        break;
    }
    if (reason.isEmpty())
        reason = msg::text(msg::kModuleMissing).arg(QStringLiteral(PIMBOLA_IMPORT_MODULE_FILE));
    throw raster::Error(msg::text(msg::kNoImport).arg(reason).toStdString());
}

} // namespace

std::unique_ptr<ImportJob> startImportThroughModule(const QStringList& files, const QString& folder,
                                                    const QStringList& otherPageFolders)
{
    QString error;
    // The raw pointer is owned from here on; null means the reason is in error.
    std::unique_ptr<ImportJob> job(loadEntry()(files, folder, otherPageFolders, error));
    if (!job)
        throw raster::Error(error.toStdString());
    return job;
}

void setModuleFolder(const QString& folder)
{
    moduleFolderOverride() = folder;
}

} // namespace importer
