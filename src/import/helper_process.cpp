#include "helper_process.h"

#include "helper_protocol.h"
#include "messages.h"
#include "raster/error.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// glibc 2.36 declares these without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

extern char** environ;

namespace importer {

namespace {

// Descriptors are moved above the ones the helper gets, so that placing one cannot
// overwrite the other.
constexpr int kAboveHelpersDescriptors = 10;

[[noreturn]] void cannotStart(const QString& program, int error)
{
    throw raster::Error(msg::text(msg::kCannotStartHelper)
                            .arg(QFileInfo(program).fileName(), QString::fromLocal8Bit(std::strerror(error)))
                            .toStdString());
}

} // namespace

HelperProcess::HelperProcess(const QString& program, const QStringList& arguments, int pictureFd)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        cannotStart(program, errno);
    raster::UniqueFd readEnd(pipe[0]), writeEnd(pipe[1]);
    const raster::UniqueFd picture(::fcntl(pictureFd, F_DUPFD_CLOEXEC, kAboveHelpersDescriptors));
    const raster::UniqueFd result(::fcntl(writeEnd.get(), F_DUPFD_CLOEXEC, kAboveHelpersDescriptors));
    if (!picture || !result)
        cannotStart(program, errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, picture.get(), protocol::kPictureFd);
    posix_spawn_file_actions_adddup2(&actions, result.get(), protocol::kResultFd);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Signals as a new program has them, whatever this one blocks or ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> words{path, "--parent", QByteArray::number(::getpid())};
    for (const QString& argument : arguments)
        words.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int error = ::posix_spawn(&pid_, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        cannotStart(program, error);
    // Not yet reaped, so the pid is still the helper's alone.
    pidFd_.reset(::pidfd_open(pid_, 0));
    if (!pidFd_) {
        const int pidfdError = errno;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        cannotStart(program, pidfdError);
    }
    ::fcntl(readEnd.get(), F_SETFL, O_NONBLOCK);
    resultFd_ = std::move(readEnd);
}

HelperProcess::~HelperProcess()
{
    if (pid_ > 0)
        end();
}

void HelperProcess::kill() const noexcept
{
    if (pidFd_)
        ::pidfd_send_signal(pidFd_.get(), SIGKILL, nullptr, 0);
}

HelperProcess::Ending HelperProcess::end(int graceMs)
{
    Ending ending;
    if (pid_ <= 0)
        return ending;
    // The pidfd turns readable when the helper has ended.
    pollfd ended{pidFd_.get(), POLLIN, 0};
    while (graceMs > 0 && ::poll(&ended, 1, graceMs) < 0 && errno == EINTR) {
    }
    kill(); // nothing, when it has ended
    siginfo_t info{};
    while (::waitid(P_PIDFD, id_t(pidFd_.get()), &info, WEXITED) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (info.si_code == CLD_EXITED)
        ending.exitCode = info.si_status;
    else if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED)
        ending.signal = info.si_status;
    return ending;
}

} // namespace importer
