/*
 * Turns the limits in force at construction into two cut-offs: a fixed end, and a silence that
 * heard() renews. Later changes to the shared limits leave existing deadlines alone.
 */
#include "helper_deadline.h"

#include <algorithm>
#include <mutex>

namespace importer {

namespace {

std::mutex limitsMutex;
tuning::HelperLimits currentLimits;

} // namespace

HelperDeadline::HelperDeadline(int pages)
{
    const tuning::HelperLimits l = helperLimits();
    lastHeard_ = Clock::now();
    end_ = lastHeard_ + l.file + l.filePerPage * std::max(pages, 1);
    silence_ = l.silence;
}

void HelperDeadline::heard()
{
    lastHeard_ = Clock::now();
}

std::chrono::milliseconds HelperDeadline::left() const
{
    const Clock::time_point due = std::min(end_, lastHeard_ + silence_);
    // Rounded up: with 0.4 ms to go this gives 1, so passed() does not turn true early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

tuning::HelperLimits helperLimits()
{
    const std::lock_guard lock(limitsMutex);
    return currentLimits;
}

void setHelperLimitsForTests(const tuning::HelperLimits& l)
{
    const std::lock_guard lock(limitsMutex);
    currentLimits = l;
}

} // namespace importer
