#pragma once

#include "import/helper_order.h"

#include <deque>
#include <optional>

namespace importer {

// The work not yet handed to a helper: files whose pages are to be counted first, then
// runs of pages, kept in the order they are published.
class WorkList {
public:
    explicit WorkList(int helpers) : helpers_(helpers) {}

    void countPages(int source) { counting_.push_back({source, 0, 0, true}); }
    bool counting() const { return !counting_.empty(); }
    void forgetCounting() { counting_.clear(); }
    // The next file to count, if any.
    std::optional<Task> takeCount();

    // Pages [first, end) of a file: a run of them for each helper, short enough that the
    // helpers share a short PDF's pages.
    void addPages(int source, int first, int end);
    // A run of pages again, in its place.
    void addRun(const Task& run);
    // The next run of pages, if any; taken by takeRun().
    const Task* nextRun() const { return pages_.empty() ? nullptr : &pages_.front(); }
    Task takeRun();

private:
    int helpers_;
    std::deque<Task> counting_, pages_;
};

} // namespace importer
