#pragma once

#include <QStringList>

namespace importer {

// What an import made: the pages written and the failures, in the order of the pages.
struct Outcome {
    QStringList written;  // the new pages' paths, in the order they were made
    QStringList failures; // one "file: reason" for each file that gave no page
    bool pagesLeftOut = false; // a file had more pages than were to be made
};

} // namespace importer
