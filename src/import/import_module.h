#pragma once

#include "import/import_job.h"

#include <QString>
#include <QStringList>

#include <memory>

// The picture import lives in a module of its own (pimbola-import.so): its readers
// (Qt SVG, Poppler and the libraries they pull in) would otherwise be loaded, and
// their symbols bound, at every start of the program, for a feature used now and then.
namespace importer {

// An import job (import_job.h) made by the module, which is loaded at the first call
// and kept: looked for beside the executable (a program folder, the build folder),
// then in the installed program's library folder. Any thread may call it. Raises
// raster::Error when the module cannot be loaded or the pages folder cannot be made
// or written into.
std::unique_ptr<ImportJob> startImportThroughModule(const QStringList& files, const QString& folder,
                                                    const QStringList& otherPageFolders);

// Where the tests' executables, which live elsewhere, find the module.
void setModuleFolder(const QString& folder);

} // namespace importer
