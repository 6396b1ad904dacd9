#pragma once

#include <QString>
#include <QStringList>

// pimbola --book FILE.pdf [--paper a4|letter] [PAGE...]: writes the colouring book and
// prints its path. Without PAGEs every page of the page list goes in, in its order; a
// PAGE is a page file, or a page of the list by its file name (the extension may be
// left out). Without --paper the book is on the system's paper.
// Returns the exit code: 0, or 1 with the reason on standard error.
int runBookCommand(const QString& bookFile, const QString& paperName, const QStringList& pages);
