#pragma once

#include "import/helper_protocol.h"

namespace importer {

// Work for one helper: pages [first, first + pages) of a file, its page count first.
struct Task {
    int source = 0;
    int first = 0;
    int pages = 0;
    bool count = false;

    int end() const { return first + pages; }
};

// The order agreed for what a helper sends about its task: the count first when it was
// asked for (or, when the file cannot be opened, a failure for page 0 instead), then
// each page's result in turn, nothing after the last but word that it is still at work.
class HelperOrder {
public:
    enum class Step {
        Working,     // still at work
        Counted,     // the file's page count, which the message holds
        CountFailed, // the file could not be counted: it fails as one page
        PageDone,    // a page's result: a mask, or why there is none
        Broken,      // out of the order agreed
    };

    explicit HelperOrder(const Task& task) : task_(task), next_(task.first) {}

    Step take(const protocol::Message& m);

    const Task& task() const { return task_; }
    // The page it is to report next, and whether it sent the count asked of it.
    int next() const { return next_; }
    bool counted() const { return counted_; }

private:
    Task task_;
    int next_;
    bool counted_ = false;
};

} // namespace importer
