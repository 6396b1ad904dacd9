// The import module's entry point: importFiles behind a C name, exceptions kept inside.
#include "import/import_module.h"
#include "import/importer.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) void pimbola_import_files(const QStringList& files,
                                                                            const QString& folder,
                                                                            const QStringList& otherPageFolders,
                                                                            importer::Outcome& outcome) noexcept
{
    try {
        outcome = importer::importFiles(files, folder, otherPageFolders);
    } catch (const std::exception& e) {
        outcome.failures << QString::fromUtf8(e.what());
    } catch (...) {
        outcome.failures << QStringLiteral("Unknown error.");
    }
}

// The entry point keeps the declared type, so that loader and module cannot drift apart.
static_assert(std::is_same_v<decltype(&pimbola_import_files), importer::ImportEntry>);
