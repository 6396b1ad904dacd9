#pragma once

#include "import/picture_opening.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace importer {

// One file of an import and what helpers made of it so far, page by page, until each
// page is published.
class FileResults {
public:
    // A page made by a helper, or why it was not.
    struct Page {
        int width = 0, height = 0;
        std::vector<std::uint8_t> mask;
        QString failure;
    };

    explicit FileResults(const QString& path) : file(path) {}

    OpenedPicture file;
    int count = 0;       // the end of its pages to be made; 0 until known
    int first = 0;       // the first of them (a later import makes the rest of a file)
    int pagesInFile = 0; // more than count where the file has more pages than are made

    // The file gives one page, which fails: it could not be counted.
    void failAsOnePage(const QString& why);
    // A helper sent page `page`'s mask. It is held back until the helper went on to the
    // next page or ended cleanly (settle), so that a helper that breaks the rules right
    // after loses it; the page before it, from the same helper, is now sure.
    void made(int page, int width, int height, std::vector<std::uint8_t> mask, int helpersFirst);
    // Pages [from, end) fail with `why`.
    void fail(int from, int end, const QString& why);
    // The helper that made pages [first, next) has ended: what it held back is sure, or,
    // when it broke the rules, fails with `why`.
    void settle(int first, int next, bool broken, const QString& why);

    // Whether page `page` is made, or has failed, for good.
    bool ready(int page) const;
    Page take(int page);

private:
    struct Held {
        Page page;
        bool sure = true;
    };
    std::map<int, Held> pages_;
};

} // namespace importer
