#pragma once

#include "import/helper_deadline.h"
#include "import/helper_order.h"
#include "import/helper_process.h"
#include "import/helper_protocol.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace importer {

// What a helper for `task` is started with (helper/helper_main.cpp), for a file whose
// name ends in `suffix`.
QStringList helperArguments(const Task& task, const QString& suffix);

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

    const Task& task() const { return order_.task(); }
    const HelperOrder& order() const { return order_; }
    HelperProcess& process() { return *process_; }
    const HelperDeadline& deadline() const { return deadline_; }
    State state() const { return state_; }

    // Takes what it sent, each whole message in the order agreed through `take`. Leaves
    // Working once its pipe closed or it broke a rule.
    void read(const std::function<void(HelperOrder::Step, const protocol::Message&)>& take);
    // Ends it now: it passed its deadline.
    void endAsTooLong();

private:
    HelperOrder order_;
    std::unique_ptr<HelperProcess> process_;
    protocol::Reader reader_;
    HelperDeadline deadline_;
    State state_ = State::Working;
};

} // namespace importer
