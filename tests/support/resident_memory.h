#pragma once

#include <fstream>
#include <string>
#include <sys/types.h>

namespace testing_support {

namespace detail {

// A line "Name:  N kB" of /proc/PID/status in KiB, -1 when it is not there.
inline long statusKib(const std::string& pid, const char* name)
{
    std::ifstream status("/proc/" + pid + "/status");
    const std::string prefix = std::string(name) + ':';
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

} // namespace detail

// A running process's resident memory in KiB (VmRSS), -1 when it is gone.
inline long residentKib(pid_t pid)
{
    return detail::statusKib(std::to_string(pid), "VmRSS");
}

// This process's highest resident memory in KiB (VmHWM) since it started or since
// resetPeakResident(), -1 when the system does not say.
inline long peakResidentKib()
{
    return detail::statusKib("self", "VmHWM");
}

// Starts this process's highest resident memory afresh from what it holds now; false
// where the kernel does not allow it.
inline bool resetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5" << std::flush;
    return bool(clear);
}

} // namespace testing_support
