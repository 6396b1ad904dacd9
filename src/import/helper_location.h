#pragma once

#include <QString>

namespace importer {

// The import helper's executable: beside the program's (a program folder, the build
// folder), then in the installed program's library folder. Raises raster::Error when
// there is none.
QString helperProgram();

// Where the tests' executables, which live elsewhere, find it.
void setHelperFolder(const QString& folder);

} // namespace importer
