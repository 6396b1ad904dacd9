#pragma once

#include <QString>

// The folder of the running executable, ending in "/": every file the program reads
// lies in it.
QString executableFolder();

// Whether a path names an existing file; a folder of that name is none.
bool fileExists(const QString& path);
