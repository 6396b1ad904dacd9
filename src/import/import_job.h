#pragma once

#include "import/outcome.h"

#include <QString>
#include <QStringList>

namespace importer {

// One import of picture files into pages, made one page at a time: read, convert,
// write, next. The program drives it, from a thread of its own or the command line;
// the import module makes it. Shared by both sides, so Qt Core types only.
class ImportJob {
public:
    virtual ~ImportJob() = default;

    // How many pages the files will give: a PDF's pages, one for every other file.
    virtual int pageCount() const noexcept = 0;

    // Makes the next page and adds its path, or the reason it could not be made, to
    // the outcome. Returns false, having added nothing, once every page is done or
    // when the job was cancelled: the page in progress then leaves nothing behind.
    virtual bool makeNextPage(Outcome& outcome) noexcept = 0;

    // From any thread: the page in progress is given up as soon as its reading or
    // drawing looks at the flag (a PDF page between two drawing steps), and no
    // further page is made. A page already in the folder stays.
    virtual void cancel() noexcept = 0;
};

// The import module's one entry point, with C linkage so that it can be looked up by
// name. It makes the pages folder (the user's own may not be there yet) and returns a
// new job, or nullptr with the reason in `error` when the folder cannot be made or
// written into. It never throws.
using StartImportEntry = ImportJob* (*)(const QStringList& files, const QString& folder,
                                        const QStringList& otherPageFolders, QString& error) noexcept;
inline constexpr const char* kStartImportEntryName = "pimbola_start_import";

} // namespace importer
