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
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

HelperProcess::HelperProcess(const QString& program, const QStringList& arguments, int pictureFd)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        cannotStart(program, errno);
    Descriptor readEnd{pipe[0]}, writeEnd{pipe[1]};
    Descriptor picture{::fcntl(pictureFd, F_DUPFD_CLOEXEC, kAboveHelpersDescriptors)};
    Descriptor result{::fcntl(writeEnd.fd, F_DUPFD_CLOEXEC, kAboveHelpersDescriptors)};
    if (picture.fd < 0 || result.fd < 0)
        cannotStart(program, errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, picture.fd, protocol::kPictureFd);
    posix_spawn_file_actions_adddup2(&actions, result.fd, protocol::kResultFd);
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
    ::fcntl(readEnd.fd, F_SETFL, O_NONBLOCK);
    resultFd_ = std::exchange(readEnd.fd, -1);
}

HelperProcess::~HelperProcess()
{
    if (pid_ > 0)
        end();
    if (resultFd_ >= 0)
        ::close(resultFd_);
}

HelperProcess::Ending HelperProcess::end(int graceMs)
{
    Ending ending;
    if (pid_ <= 0)
        return ending;
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; waited < graceMs && ended == 0; ++waited) {
        ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == 0)
            ::usleep(1000);
    }
    if (ended <= 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
    if (WIFEXITED(status))
        ending.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        ending.signal = WTERMSIG(status);
    return ending;
}

} // namespace importer
