#pragma once

#include <QByteArray>
#include <QDir>

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

// This process's children now, running or ended but not yet reaped; with a name,
// only those of that name.
inline std::vector<pid_t> childProcesses(const std::string& named = {})
{
    std::vector<pid_t> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        std::ifstream status("/proc/" + entry.toStdString() + "/status");
        std::string line, name;
        pid_t parent = 0;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0)
                name = line.substr(line.find_first_not_of(" \t", 5));
            else if (line.rfind("PPid:", 0) == 0)
                parent = pid_t(std::stol(line.substr(5)));
        }
        if (parent == ::getpid() && (named.empty() || name == named))
            pids.push_back(pid);
    }
    return pids;
}

// The import helpers this process has now.
inline std::vector<pid_t> importHelpers()
{
    return childProcesses("pimbola-import");
}

// Whether an import helper runs that is none of `known`: a helper that has sent its
// page may still be ending, unreaped, when the next one is started.
inline bool hasHelperBesides(const std::vector<pid_t>& known)
{
    for (const pid_t pid : importHelpers())
        if (std::find(known.begin(), known.end(), pid) == known.end())
            return true;
    return false;
}

// An SVG whose one path takes the renderer minutes, drawn in one call that nothing
// inside the helper could interrupt.
inline QByteArray heavySvg()
{
    std::string path = "M 0 0";
    for (long long i = 0; i < 200000; ++i)
        path += " L " + std::to_string((i * 7919) % 1000) + ' ' + std::to_string((i * 104729) % 1000);
    return QByteArray::fromStdString("<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>"
                                     "<path fill='none' stroke='black' stroke-width='9' stroke-linejoin='round' d='"
                                     + path + "'/></svg>");
}

} // namespace testing_support
