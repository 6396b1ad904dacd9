#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

// A FIFO for code that must never wait on one. Should that code still sit in open()
// after a few seconds, the guard opens the FIFO itself, which lets that open() return,
// and records it: a fault then fails the test instead of hanging it.
class FifoGuard {
public:
    explicit FifoGuard(std::filesystem::path path) : path_(std::move(path))
    {
        ::mkfifo(path_.c_str(), 0666);
        watcher_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(3), [this] { return stopping_; })) {
                released_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK); // both ends: never blocks
                done_.wait(lock, [this] { return stopping_; });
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
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool stopping_ = false;
    int released_ = -1; // held open until the end, so that a released writer never meets a closed pipe
    std::thread watcher_;
};

} // namespace testing_support
