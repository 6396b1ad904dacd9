#include "heartbeat.h"

#include <ctime>
#include <mutex>
#include <poll.h>
#include <thread>

namespace importer::heartbeat {

namespace {

// Four beats a second: well inside the program's 20 s of silence on a busy machine, and
// inside the second that the tests allow.
constexpr int kBeatMs = 250;
// CPU time a beat must see spent to count as work: more than the beat itself takes.
constexpr long kWorkingCpuNs = 2'000'000;

std::mutex sending;
bool stopped = false;

long long cpuNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void beat(int fd, void (*programGone)())
{
    long long cpuBefore = cpuNs();
    for (;;) {
        // A pipe's write end reports an error once its read end is closed.
        pollfd pipe{fd, 0, 0};
        if (::poll(&pipe, 1, kBeatMs) > 0 && (pipe.revents & (POLLERR | POLLHUP | POLLNVAL)))
            programGone();
        const long long cpu = cpuNs();
        if (cpu - cpuBefore < kWorkingCpuNs)
            continue;
        cpuBefore = cpu;
        const std::lock_guard lock(sending);
        if (!stopped && !protocol::send(fd, {.kind = protocol::Kind::Progress}))
            programGone();
    }
}

} // namespace

void start(int fd, void (*programGone)())
{
    std::thread(beat, fd, programGone).detach();
}

bool sendBetweenBeats(int fd, const protocol::Message& message)
{
    const std::lock_guard lock(sending);
    return protocol::send(fd, message);
}

void stop()
{
    const std::lock_guard lock(sending);
    stopped = true;
}

} // namespace importer::heartbeat
