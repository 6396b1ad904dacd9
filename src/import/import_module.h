#pragma once

#include "import/outcome.h"

#include <QString>
#include <QStringList>

// The picture import lives in a module of its own (pimbola-import.so): its readers
// (Qt SVG, Poppler and the libraries they pull in) would otherwise be loaded, and
// their symbols bound, at every start of the program, for a feature used now and then.
namespace importer {

// The module's one entry point, with C linkage so that it can be looked up by name.
// It never throws: each file's failure is in the outcome.
using ImportEntry = void (*)(const QStringList& files, const QString& folder, const QStringList& otherPageFolders,
                             Outcome& outcome) noexcept;
inline constexpr const char* kImportEntryName = "pimbola_import_files";

// importFiles (importer.h) run in the module, which is loaded at the first call and
// kept: looked for beside the executable (a program folder, the build folder), then
// in the installed program's library folder. Raises raster::Error when it cannot be
// loaded.
Outcome importThroughModule(const QStringList& files, const QString& folder, const QStringList& otherPageFolders);

// Where the tests' executables, which live elsewhere, find the module.
void setModuleFolder(const QString& folder);

} // namespace importer
