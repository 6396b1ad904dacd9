#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace testing_support {

// The threads of this process that sit asleep in open() or openat() on the file
// `target` (matched by device and inode, so relative names count too).
inline std::set<int> threadsOpening(const struct stat& target)
{
    std::set<int> found;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream state(task.path() / "stat");
        std::string line;
        std::getline(state, line);
        const auto close = line.rfind(')'); // the name in brackets may hold anything
        if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'S')
            continue;
        std::ifstream calls(task.path() / "syscall");
        long number = -1;
        unsigned long args[2] = {};
        calls >> number >> std::hex >> args[0] >> args[1];
        unsigned long name = 0;
        if (number == SYS_openat)
            name = args[1];
#ifdef SYS_open
        else if (number == SYS_open)
            name = args[0];
#endif
        if (!name)
            continue;
        // The name lies in this process's memory; read it without trusting the pointer.
        char path[4096] = {};
        const iovec local{path, sizeof path - 1}, remote{reinterpret_cast<void*>(name), sizeof path - 1};
        if (::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) <= 0)
            continue;
        struct stat seen {};
        if (::stat(path, &seen) == 0 && seen.st_dev == target.st_dev && seen.st_ino == target.st_ino)
            found.insert(std::stoi(task.path().filename().string()));
    }
    return found;
}

// A FIFO for code that must never wait on one. Should a thread of the test sit in
// open() on it, asleep, in two looks a little apart, the guard opens the FIFO itself,
// which lets that open() return, and records it: a fault then fails the test instead
// of hanging it. Slow code that never waits on the FIFO is never taken for stuck.
class FifoGuard {
public:
    explicit FifoGuard(std::filesystem::path path) : path_(std::move(path))
    {
        ::mkfifo(path_.c_str(), 0666);
        ::stat(path_.c_str(), &fifo_);
        watcher_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            std::set<int> before;
            while (!done_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; })) {
                const std::set<int> now = threadsOpening(fifo_);
                const bool stillThere = std::any_of(now.begin(), now.end(), [&](int t) { return before.count(t); });
                if (stillThere) {
                    released_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK); // both ends: never blocks
                    done_.wait(lock, [this] { return stopping_; });
                    return;
                }
                before = now;
            }
        });
    }
    ~FifoGuard()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        done_.notify_all();
        watcher_.join();
        if (released_ >= 0)
            ::close(released_);
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Whether an open() had to be let go.
    bool hadToRelease() const
    {
        std::lock_guard lock(mutex_);
        return released_ >= 0;
    }

private:
    std::filesystem::path path_;
    struct stat fifo_ {};
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool stopping_ = false;
    int released_ = -1; // held open until the end, so that a released writer never meets a closed pipe
    std::thread watcher_;
};

} // namespace testing_support
