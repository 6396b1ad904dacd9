#pragma once

#include <fstream>
#include <string>
#include <sys/types.h>

namespace testing_support {

// A running process's resident memory in KiB (VmRSS), -1 when it is gone.
inline long residentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace testing_support
