#include "helper_process.h"

#include "helper_protocol.h"
#include "messages.h"
#include "raster/error.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

HelperProcess::HelperProcess(const QString& program, const QStringList& arguments, int pictureFd) : program_(program)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        cannotStart(program, errno);
    Descriptor readEnd{pipe[0]}, writeEnd{pipe[1]};
    // Its stderr: writing never waits, what does not fit is lost.
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        cannotStart(program, errno);
    Descriptor stderrReadEnd{pipe[0]}, stderrWriteEnd{pipe[1]};
    Descriptor picture{::fcntl(pictureFd, F_DUPFD_CLOEXEC, kAboveHelpersDescriptors)};
    Descriptor result{::fcntl(writeEnd.fd, F_DUPFD_CLOEXEC, kAboveHelpersDescriptors)};
    Descriptor stderrEnd{::fcntl(stderrWriteEnd.fd, F_DUPFD_CLOEXEC, kAboveHelpersDescriptors)};
    if (picture.fd < 0 || result.fd < 0 || stderrEnd.fd < 0)
        cannotStart(program, errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, picture.fd, protocol::kPictureFd);
    posix_spawn_file_actions_adddup2(&actions, result.fd, protocol::kResultFd);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, stderrEnd.fd, STDERR_FILENO);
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
    ::fcntl(readEnd.fd, F_SETFL, O_NONBLOCK);
    resultFd_ = std::exchange(readEnd.fd, -1);
    stderrFd_ = std::exchange(stderrReadEnd.fd, -1);
}

HelperProcess::~HelperProcess()
{
    if (pid_ > 0)
        end();
    if (resultFd_ >= 0)
        ::close(resultFd_);
    if (stderrFd_ >= 0)
        ::close(stderrFd_);
}

QString HelperProcess::readWhatItSaid()
{
    QByteArray bytes(kMostStderrBytesRead, '\0');
    const ssize_t n = ::read(stderrFd_, bytes.data(), std::size_t(bytes.size()));
    bytes.resize(n > 0 ? qsizetype(n) : 0);
    return plainFirstLine(bytes);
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
    ending.said = readWhatItSaid();
    if (!ending.said.isEmpty() && ending.exitCode != 0) { // a log line, named by who said it
        const QString name = QFileInfo(program_).fileName() + QStringLiteral(": ");
        qWarning("%s", qUtf8Printable(ending.said.startsWith(name) ? ending.said : name + ending.said));
    }
    return ending;
}

} // namespace importer
