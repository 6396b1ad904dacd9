/*
 * Keeps results by page number until take() removes them; failures are sure at once, masks only
 * later.
 */
#include "file_results.h"

namespace importer {

void FileResults::failAsOnePage(const QString& why)
{
    count = 1;
    fail(0, 1, why);
}

void FileResults::made(int page, int width, int height, std::vector<std::uint8_t> mask, int helpersFirst)
{
    pages_[page] = {{width, height, std::move(mask), {}}, false};
    // With helpersFirst 4, page 5 confirms page 4, but page 4 leaves page 3 to the helper that
    // made it.
    if (const auto before = pages_.find(page - 1); page > helpersFirst && before != pages_.end())
        before->second.sure = true;
}

void FileResults::fail(int from, int end, const QString& why)
{
    for (int page = from; page < end; ++page)
        pages_[page] = {{0, 0, {}, why}, true};
}

void FileResults::settle(int first, int next, bool broken, const QString& why)
{
    // Pages already sure keep their masks even when the helper broke a rule; pages without an
    // entry stay without one.
    for (int page = first; page < next; ++page)
        if (const auto held = pages_.find(page); held != pages_.end() && !held->second.sure) {
            if (broken)
                held->second = {{0, 0, {}, why}, true};
            else
                held->second.sure = true;
        }
}

bool FileResults::ready(int page) const
{
    const auto held = pages_.find(page);
    return held != pages_.end() && held->second.sure;
}

FileResults::Page FileResults::take(int page)
{
    // Needs ready(page) first: an absent page has no entry to move from.
    const auto held = pages_.find(page);
    Page taken = std::move(held->second.page);
    pages_.erase(held);
    return taken;
}

} // namespace importer
