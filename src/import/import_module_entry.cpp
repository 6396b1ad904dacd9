// The import module's entry point: startImport behind a C name, exceptions kept inside.
#include "import/import_job.h"
#include "import/importer.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) importer::ImportJob*
pimbola_start_import(const QStringList& files, const QString& folder, const QStringList& otherPageFolders,
                     QString& error) noexcept
{
    try {
        return importer::startImport(files, folder, otherPageFolders).release();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Unknown error.");
    }
    return nullptr;
}

// The entry point keeps the declared type, so that loader and module cannot drift apart.
static_assert(std::is_same_v<decltype(&pimbola_start_import), importer::StartImportEntry>);
