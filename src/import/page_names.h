#pragma once

#include <QString>

namespace importer {

// The name (without ".bmp") of page `index` of the `count` that the file at `path`
// gives: the file's name, never hidden, never empty and short enough for the file
// system with a number and ".bmp" after it; "FILE page 07" when it gives several.
QString pageName(const QString& path, int index, int count);

} // namespace importer
