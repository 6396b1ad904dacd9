#pragma once

#include "import/helper_process.h"
#include "raster/unique_fd.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace importer {

// How an import is cancelled from any thread: every helper it has running is ended at
// once, and its wait for them wakes.
class CancelSwitch {
public:
    CancelSwitch(); // raises raster::Error when it cannot be made

    // A helper to end on a cancel, from its start until it is reaped; one started after
    // the cancel is ended at once.
    void add(const HelperProcess& helper);
    void remove(const HelperProcess& helper);

    void cancel() noexcept;
    bool cancelled() const { return cancelled_; }

    // Readable once cancelled; drain() empties it.
    int wakeFd() const { return wakeRead_.get(); }
    void drain();

private:
    std::atomic<bool> cancelled_ = false;
    std::mutex mutex_;
    std::vector<const HelperProcess*> running_;
    raster::UniqueFd wakeRead_, wakeWrite_;
};

} // namespace importer
