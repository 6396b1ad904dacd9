/*
 * Keeps two queues, files to count and runs of pages, the runs sorted by source and then first
 * page, so a run put back returns to its place.
 */
#include "work_list.h"

#include "import_tuning.h"

#include <algorithm>
#include <tuple>

namespace importer {

std::optional<Task> WorkList::takeCount()
{
    if (counting_.empty())
        return std::nullopt;
    const Task task = counting_.front();
    counting_.pop_front();
    return task;
}

void WorkList::addPages(int source, int first, int end)
{
    // With 4 helpers, 40 pages give runs of 40 / 8 = 5, if the upper limit allows; 3 pages give 0,
    // raised to 1 so that the loop advances.
    const int perHelper = std::clamp((end - first) / (2 * helpers_), 1, tuning::kMostPagesPerHelper);
    for (int run = first; run < end; run += perHelper)
        addRun({source, run, std::min(perHelper, end - run), false});
}

void WorkList::addRun(const Task& run)
{
    const auto at = std::upper_bound(pages_.begin(), pages_.end(), run, [](const Task& a, const Task& b) {
        return std::tie(a.source, a.first) < std::tie(b.source, b.first);
    });
    pages_.insert(at, run);
}

// There must be a run waiting: nextRun() tells.
Task WorkList::takeRun()
{
    const Task run = pages_.front();
    pages_.pop_front();
    return run;
}

} // namespace importer
