/*
 * Both functions rest on one HelperImport: startImport hands it to the caller to drive,
 * importFiles drives it to its end.
 */
#include "importer.h"

#include "helper_import.h"

namespace importer {

std::unique_ptr<ImportJob> startImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders,
                                       int helpers, PageRange pages)
{
    return std::make_unique<HelperImport>(files, folder, otherPageFolders, helpers, pages);
}

Outcome importFiles(const QStringList& files, const QString& folder, const QStringList& otherPageFolders)
{
    Outcome outcome;
    const std::unique_ptr<ImportJob> job = startImport(files, folder, otherPageFolders);
    // The body is empty because each call itself adds a page or a failure to outcome.
    while (job->makeNextPage(outcome)) {
    }
    return outcome;
}

} // namespace importer
