#pragma once

#include "import/helper_deadline.h"
#include "import/helper_process.h"
#include "import/helper_protocol.h"

#include <functional>
#include <memory>

namespace importer {

// Work for one helper: pages [first, first + pages) of a file, its page count first.
struct Task {
    int source = 0;
    int first = 0;
    int pages = 0;
    bool count = false;

    int end() const { return first + pages; }
};

// A helper at work on a task, as the program sees it: what it has sent so far and how
// it stands against its deadline.
class RunningHelper {
public:
    enum class State {
        Working,
        Ended,   // its pipe closed between messages
        Broken,  // it sent what the protocol or the order agreed forbids
        TooLong, // it passed its deadline and was ended
    };

    RunningHelper(const Task& task, std::unique_ptr<HelperProcess> process, int side);

    const Task& task() const { return task_; }
    HelperProcess& process() { return *process_; }
    const HelperDeadline& deadline() const { return deadline_; }
    State state() const { return state_; }

    // Takes what it sent, each whole message through `take`, which returns false when
    // the message breaks the order agreed. Leaves Working once its pipe closed or it
    // broke a rule.
    void read(const std::function<bool(const protocol::Message&)>& take);
    // Ends it now: it passed its deadline.
    void endAsTooLong();

    // The page it is to report next, and whether it sent the count asked of it.
    int next = 0;
    bool counted = false;

private:
    Task task_;
    std::unique_ptr<HelperProcess> process_;
    protocol::Reader reader_;
    HelperDeadline deadline_;
    State state_ = State::Working;
};

} // namespace importer
