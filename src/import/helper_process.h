#pragma once

#include "raster/unique_fd.h"

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace importer {

// One run of the import helper (helper/helper_main.cpp), started with a picture's
// descriptor and a pipe to read its results from. It is known by a pidfd from the
// moment it starts, so signalling it or waiting for it can never reach another
// process that was given its pid after it ended.
class HelperProcess {
public:
    // How it ended.
    struct Ending {
        int exitCode = -1; // when it exited
        int signal = 0;    // when a signal ended it
        QString said;      // the first line it wrote on stderr, cut short, as plain text
    };

    // Starts `program` with `arguments`; the picture as descriptor 3, the pipe's write
    // end as 4, nothing else of this process's. Its stderr is a pipe of its own, never
    // this process's (a file there would meet the helper's limit on file size), and
    // its environment holds only what decoding reads. Raises raster::Error with the
    // system's reason when it cannot be started (a kernel without pidfds among them).
    HelperProcess(const QString& program, const QStringList& arguments, int pictureFd);
    ~HelperProcess(); // ends it, if still running
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The read end of its pipe, non-blocking.
    int resultFd() const { return resultFd_.get(); }

    // Ends it at once, from any thread, until end() has returned.
    void kill() const noexcept;

    // Waits up to `graceMs` for it to end on its own (its pipe is closed: it is
    // ending), then ends it, whatever it is doing, and reaps it. Once only.
    Ending end(int graceMs = 0);

private:
    QString readWhatItSaid();

    QString program_;
    pid_t pid_ = -1;
    raster::UniqueFd pidFd_;
    raster::UniqueFd resultFd_;
    raster::UniqueFd stderrFd_;
};

} // namespace importer
