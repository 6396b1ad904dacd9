#pragma once

#include <QStringList>

namespace importer {

// What an import made: the program reads it, the import module fills it in.
struct Outcome {
    QStringList written;  // the new pages' paths, in the order they were made
    QStringList failures; // one "file: reason" for each file that gave no page
};

} // namespace importer
