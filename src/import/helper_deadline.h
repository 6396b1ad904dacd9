#pragma once

#include "import/import_tuning.h"

#include <chrono>

namespace importer {

// When one helper is to be ended as taking too long: after the limits' silence since it
// last sent anything, or past the whole-file limit for its pages since it started.
class HelperDeadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit HelperDeadline(int pages);
    // It sent something.
    void heard();
    // How long until it is due; zero once it is.
    std::chrono::milliseconds left() const;
    bool passed() const { return left().count() == 0; }

private:
    Clock::time_point lastHeard_;
    Clock::time_point end_;
    std::chrono::milliseconds silence_;
};

// The limits every helper started from now on gets. The tests set shorter ones, and
// put the shipped ones back; the program itself never changes them.
tuning::HelperLimits helperLimits();
void setHelperLimitsForTests(const tuning::HelperLimits& limits);

} // namespace importer
