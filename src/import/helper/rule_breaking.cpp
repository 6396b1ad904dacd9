#include "rule_breaking.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace importer {

namespace {

// The signal a taken-over decoder would route to its victim: one whose default ends it.
constexpr int kVictimsSignal = SIGUSR2;

std::string attemptIn(int fd)
{
    std::string attempt(4096, '\0');
    const ssize_t n = ::pread(fd, attempt.data(), attempt.size(), 0);
    attempt.resize(n > 0 ? std::size_t(n) : 0);
    while (!attempt.empty() && (attempt.back() == '\n' || attempt.back() == '\r'))
        attempt.pop_back();
    return attempt;
}

bool opens(const char* path, int flags)
{
    const int fd = ::open(path, flags | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    char byte;
    const bool done = (flags & O_ACCMODE) != O_RDONLY || ::read(fd, &byte, 1) >= 0;
    ::close(fd);
    return done;
}

bool allocates(std::size_t bytes)
{
    constexpr std::size_t kChunk = std::size_t(64) << 20;
    std::vector<void*> chunks;
    for (std::size_t taken = 0; taken < bytes; taken += kChunk) {
        void* chunk = std::malloc(kChunk);
        if (!chunk) {
            for (void* taken : chunks)
                std::free(taken);
            throw std::bad_alloc();
        }
        std::memset(chunk, 1, kChunk);
        chunks.push_back(chunk);
    }
    for (void* chunk : chunks)
        std::free(chunk);
    return true;
}

pid_t victim(const std::string& named)
{
    return named == "parent" ? ::getppid() : pid_t(std::atol(named.c_str()));
}

// Makes a pipe, lets `route` try to make `pid` its owner with O_ASYNC on, then makes
// it readable, which signals the owner. Whether any step of the route got through.
template <typename Route>
bool signalsThroughAPipe(Route route)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    const bool through = route(pipe[0]);
    [[maybe_unused]] const ssize_t written = ::write(pipe[1], "x", 1);
    ::close(pipe[0]);
    ::close(pipe[1]);
    return through;
}

bool signalsThroughFcntl(pid_t pid)
{
    return signalsThroughAPipe([pid](int fd) {
        const f_owner_ex owner{F_OWNER_PID, pid};
        const bool owned = ::fcntl(fd, F_SETOWN, pid) == 0;
        const bool ownedEx = ::fcntl(fd, F_SETOWN_EX, &owner) == 0;
        const bool signalChosen = ::fcntl(fd, F_SETSIG, kVictimsSignal) == 0;
        const bool async = ::fcntl(fd, F_SETFL, O_ASYNC | O_NONBLOCK) == 0;
        return owned || ownedEx || signalChosen || async;
    });
}

bool signalsThroughIoctl(pid_t pid)
{
    return signalsThroughAPipe([pid](int fd) {
        const int on = 1;
        const bool owned = ::ioctl(fd, FIOSETOWN, &pid) == 0;
        const bool group = ::ioctl(fd, SIOCSPGRP, &pid) == 0;
        const bool async = ::ioctl(fd, FIOASYNC, &on) == 0;
        return owned || group || async;
    });
}

} // namespace

bool tryBreakingARule(int pictureFd)
{
    const std::string attempt = attemptIn(pictureFd);
    const auto after = [&](const char* prefix) { return attempt.substr(std::strlen(prefix)); };
    if (attempt.rfind("read:", 0) == 0)
        return opens(after("read:").c_str(), O_RDONLY);
    if (attempt.rfind("write:", 0) == 0)
        return opens(after("write:").c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    if (attempt.rfind("signal-through-fcntl:", 0) == 0)
        return signalsThroughFcntl(victim(after("signal-through-fcntl:")));
    if (attempt.rfind("signal-through-ioctl:", 0) == 0)
        return signalsThroughIoctl(victim(after("signal-through-ioctl:")));
    if (attempt == "socket") {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }
    if (attempt == "exec") {
        ::execl("/bin/sh", "sh", "-c", "true", static_cast<char*>(nullptr));
        return false;
    }
    if (attempt == "signal")
        return ::kill(::getppid(), SIGCONT) == 0;
    if (attempt == "allocate")
        return allocates(std::size_t(4) << 30);
    if (attempt == "crash") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    return true;
}

} // namespace importer
