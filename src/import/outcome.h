#pragma once

#include <QStringList>

namespace importer {

// A file with more pages than were to be made: its pages up to `made` are done.
struct PagesLeftOut {
    QString file;
    int pages = 0;
    int made = 0;
};

// What an import made: the pages written and the failures, in the order of the pages.
struct Outcome {
    QStringList written;  // the new pages' paths, in the order they were made
    QStringList failures; // one "file: reason" for each file that gave no page
    QList<PagesLeftOut> leftOut; // the files that have more pages than were to be made
};

} // namespace importer
