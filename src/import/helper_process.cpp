#include "helper_process.h"

#include "helper_protocol.h"
#include "messages/messages.h"
#include "raster/error.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdlib>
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

namespace importer {

namespace {

// Descriptors are moved above the ones the helper gets, so that placing one cannot
// overwrite the other.
constexpr int kAboveHelpersDescriptors = 10;

// What the helper reads of its environment: where the user's fonts and font
// configuration are (fontconfig, and the helper's cell, which lets it read them).
// Nothing else passes: no loader or Qt variables, nothing set only for the program.
constexpr const char* kHelpersVariables[] = {
    "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "FONTCONFIG_FILE", "FONTCONFIG_PATH",
#if defined(__SANITIZE_ADDRESS__)
    "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", // the sanitizer build's own settings
#endif
};

// How much of what the helper says on stderr is looked at, and kept.
constexpr qsizetype kMostStderrBytesRead = 4096;
constexpr qsizetype kMostCharactersKept = 160;

std::vector<QByteArray> helpersEnvironment()
{
    std::vector<QByteArray> variables;
    for (const char* name : kHelpersVariables)
        if (const char* value = std::getenv(name))
            variables.push_back(QByteArray(name) + '=' + value);
    return variables;
}

// The first line of `bytes` as plain text: no escape sequence, no control or format
// character, so that a helper taken over cannot write to a terminal through the log.
QString plainFirstLine(const QByteArray& bytes)
{
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size() && bytes[i] != '\n'; ++i) {
        if (bytes[i] != '\x1b') {
            line += bytes[i];
            continue;
        }
        const char kind = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
        i += 1;
        if (kind == '[') { // CSI: up to its final byte
            while (i + 1 < bytes.size() && !(bytes[i + 1] >= 0x40 && bytes[i + 1] <= 0x7e))
                ++i;
            ++i;
        } else if (kind == ']') { // OSC: up to BEL or ESC
            while (i + 1 < bytes.size() && bytes[i + 1] != '\a' && bytes[i + 1] != '\x1b')
                ++i;
            ++i;
        }
    }
    QString text;
    for (const QChar c : QString::fromUtf8(line))
        if (c.isPrint())
            text += c;
    return text.trimmed().left(kMostCharactersKept);
}

[[noreturn]] void cannotStart(const QString& program, int error)
{
    throw raster::Error(msg::text(msg::kCannotStartHelper)
                            .arg(QFileInfo(program).fileName(), QString::fromLocal8Bit(std::strerror(error)))
                            .toStdString());
}

} // namespace

HelperProcess::HelperProcess(const QString& program, const QStringList& arguments, int pictureFd) : program_(program)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        cannotStart(program, errno);
    raster::UniqueFd readEnd(pipe[0]), writeEnd(pipe[1]);
    // Its stderr: writing never waits, what does not fit is lost.
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        cannotStart(program, errno);
    raster::UniqueFd stderrReadEnd(pipe[0]), stderrWriteEnd(pipe[1]);
    const raster::UniqueFd picture(::fcntl(pictureFd, F_DUPFD_CLOEXEC, kAboveHelpersDescriptors));
    const raster::UniqueFd result(::fcntl(writeEnd.get(), F_DUPFD_CLOEXEC, kAboveHelpersDescriptors));
    const raster::UniqueFd stderrEnd(::fcntl(stderrWriteEnd.get(), F_DUPFD_CLOEXEC, kAboveHelpersDescriptors));
    if (!picture || !result || !stderrEnd)
        cannotStart(program, errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, picture.get(), protocol::kPictureFd);
    posix_spawn_file_actions_adddup2(&actions, result.get(), protocol::kResultFd);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, stderrEnd.get(), STDERR_FILENO);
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
    std::vector<QByteArray> variables = helpersEnvironment();
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const int error = ::posix_spawn(&pid_, path.constData(), &actions, &attributes, argv.data(), envp.data());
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
    stderrFd_ = std::move(stderrReadEnd);
}

HelperProcess::~HelperProcess()
{
    if (pid_ > 0)
        end();
}

QString HelperProcess::readWhatItSaid()
{
    QByteArray bytes(kMostStderrBytesRead, '\0');
    const ssize_t n = ::read(stderrFd_.get(), bytes.data(), std::size_t(bytes.size()));
    bytes.resize(n > 0 ? qsizetype(n) : 0);
    return plainFirstLine(bytes);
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
    ending.said = readWhatItSaid();
    if (!ending.said.isEmpty() && ending.exitCode != 0) { // a log line, named by who said it
        const QString name = QFileInfo(program_).fileName() + QStringLiteral(": ");
        qWarning("%s", qUtf8Printable(ending.said.startsWith(name) ? ending.said : name + ending.said));
    }
    return ending;
}

} // namespace importer
