#include "rule_breaking.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <new>
#include <vector>

namespace importer {

namespace {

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

} // namespace

bool tryBreakingARule(const char* what)
{
    const std::string attempt(what);
    if (attempt.rfind("read:", 0) == 0)
        return opens(what + 5, O_RDONLY);
    if (attempt.rfind("write:", 0) == 0)
        return opens(what + 6, O_WRONLY | O_CREAT | O_TRUNC);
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
