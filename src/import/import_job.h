#pragma once

#include "import/outcome.h"

namespace importer {

// One import of picture files into pages, made one page at a time and published in
// the files' order. The program drives it, from a thread of its own or the command
// line.
class ImportJob {
public:
    virtual ~ImportJob() = default;

    // How many pages the files will give: a PDF's pages, one for every other file.
    // Counting a PDF's pages takes a helper a moment; a cancelled job counts none.
    virtual int pageCount() noexcept = 0;

    // Makes the next page and adds its path, or the reason it could not be made, to
    // the outcome. Returns false, having added nothing, once every page is done or
    // when the job was cancelled: the page in progress then leaves nothing behind.
    virtual bool makeNextPage(Outcome& outcome) noexcept = 0;

    // From any thread: ends every helper at once, whatever it is decoding, and no
    // further page is made. A page already in the folder stays.
    virtual void cancel() noexcept = 0;
};

} // namespace importer
