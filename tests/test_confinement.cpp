// The helper's cell on any kernel: with the Landlock the kernel has, with that of an
// older kernel (the helper's test build takes --landlock-version) or with none, what a
// decoder taken over by a hostile picture tries is refused: no signal reaches the
// program or another process, no file outside what decoding reads is opened; and
// pictures still become pages.
#include "import/helper/confinement.h"
#include "import/helper_location.h"
#include "import/importer.h"
#include "import/helper_process.h"
#include "import/helper_protocol.h"
#include "lineart/line_art.h"
#include "support/built_files.h"
#include "support/bytes.h"
#include "support/import_helpers.h"
#include "support/line_drawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using importer::HelperProcess;
namespace protocol = importer::protocol;

// Every Landlock version the cell is built differently for: none; files (1), moving
// between folders (2), truncating (3), the network (4), device ioctls (5), signal and
// socket scoping (6); and the kernel's own, if newer. Those the kernel lacks are left out.
std::vector<int> landlockVersions()
{
    const int kernel = importer::confinement::kernelLandlockVersion();
    std::vector<int> versions;
    for (int v = 0; v <= std::max(6, kernel); ++v)
        if (v <= kernel && (v <= 6 || v == kernel))
            versions.push_back(v);
    return versions;
}

// What one run of the helper gave.
struct CellRun {
    std::vector<protocol::Message> messages;
    HelperProcess::Ending ending;

    bool refused() const
    {
        return ending.signal == SIGSYS
               || (messages.size() == 1 && messages[0].kind == protocol::Kind::Failure
                   && messages[0].reason == protocol::Reason::Refused);
    }
    bool madeAPage() const { return messages.size() == 1 && messages[0].kind == protocol::Kind::Page; }
};

QString testHelper()
{
    return testing_support::builtHelperFolder(PIMBOLA_IMPORT_TEST_HELPER_DIR) + QStringLiteral("/pimbola-import");
}

// The test build of the helper on `picture` in the cell of `landlockVersion`, until it ends.
CellRun runInCell(int landlockVersion, const QString& picture)
{
    const int fd = ::open(QFile::encodeName(picture).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    HelperProcess helper(testHelper(),
                         {QStringLiteral("--first"), QStringLiteral("0"), QStringLiteral("--pages"), QStringLiteral("1"),
                          QStringLiteral("--side"), QString::number(lineart::kPageSide), QStringLiteral("--suffix"),
                          QFileInfo(picture).suffix(), QStringLiteral("--cpu-seconds"), QStringLiteral("30"),
                          QStringLiteral("--landlock-version"), QString::number(landlockVersion)},
                         fd);
    ::close(fd);
    CellRun run;
    protocol::Reader reader(lineart::kPageSide);
    for (;;) {
        pollfd ready{helper.resultFd(), POLLIN, 0};
        ::poll(&ready, 1, -1);
        std::uint8_t bytes[64 * 1024];
        const ssize_t n = ::read(helper.resultFd(), bytes, sizeof bytes);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            break;
        reader.append(bytes, std::size_t(n));
        while (std::optional<protocol::Message> message = reader.next())
            if (message->kind != protocol::Kind::Progress) // a heartbeat: still at work
                run.messages.push_back(std::move(*message));
    }
    EXPECT_FALSE(reader.broken());
    run.ending = helper.end(5000);
    return run;
}

// Signals a taken-over helper could route here (SIGIO unless it chose another), counted.
volatile std::sig_atomic_t signalsReceived = 0;

class Confinement : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    QString in(const QString& name) const { return QString::fromStdString((dir.path() / name.toStdString()).string()); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(in(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    void SetUp() override
    {
        struct sigaction counting {};
        counting.sa_handler = [](int) { signalsReceived = signalsReceived + 1; };
        for (int i = 0; i < 2; ++i)
            ::sigaction(kRoutable[i], &counting, &before_[i]);
        signalsReceived = 0;
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            ::sigaction(kRoutable[i], &before_[i], nullptr);
    }

private:
    static constexpr int kRoutable[2] = {SIGIO, SIGUSR2};
    struct sigaction before_[2] {};
};

// A process of the user's that is none of the helper's business.
class Bystander {
public:
    Bystander() : pid_(::fork())
    {
        if (pid_ == 0) {
            for (;;)
                ::pause();
        }
    }
    ~Bystander()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }
    bool alive() const { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_;
};

TEST_F(Confinement, NoSignalAndNoFileGetsOutAtAnyLandlockVersion)
{
    // A file in the home the helper is given: of the home, only font folders may be read.
    QDir().mkpath(in(QStringLiteral("home")));
    const QString letter = write(QStringLiteral("home/letter.txt"), "a family's own words");
    const QByteArray home = qgetenv("HOME");
    ::setenv("HOME", QFile::encodeName(in(QStringLiteral("home"))).constData(), 1);
    const auto restoreHome = qScopeGuard([&] { ::setenv("HOME", home.constData(), 1); });

    // "OTHER" stands for a process of the user's that is none of the helper's business.
    std::vector<std::string> attempts = {
        "read:" + letter.toStdString(),
        "signal",
        "signal-through-fcntl:parent",
        "signal-through-fcntl:OTHER",
        "signal-through-ioctl:parent",
        "signal-through-ioctl:OTHER",
    };
    if (::geteuid() == 0)
        attempts.push_back("read:/etc/shadow"); // readable to root, were it not for the cell
    for (const int version : landlockVersions()) {
        for (std::string attempt : attempts) {
            const Bystander other;
            ASSERT_GT(other.pid(), 0);
            if (const std::size_t at = attempt.find("OTHER"); at != std::string::npos)
                attempt.replace(at, 5, std::to_string(other.pid()));
            SCOPED_TRACE("Landlock " + std::to_string(version) + ", " + attempt);
            signalsReceived = 0;
            const CellRun run = runInCell(version, write(QStringLiteral("evil.misbehave"), QByteArray::fromStdString(attempt)));
            EXPECT_TRUE(run.refused()) << "ended with " << run.ending.exitCode << ", signal " << run.ending.signal;
            EXPECT_TRUE(other.alive());
            EXPECT_EQ(signalsReceived, 0);
        }
    }
}

// Where no Landlock walls the files in, the helper opens what decoding needs before its
// cell (Qt's JPEG reader is a plugin; an SVG's text needs fonts), since after it none
// can be opened.
TEST_F(Confinement, PicturesBecomePagesAtAnyLandlockVersion)
{
    const QImage drawing = testing_support::spoiltPicture({.width = 600, .lineWidth = 4});
    const QString jpeg = in(QStringLiteral("drawing.jpg"));
    ASSERT_TRUE(drawing.save(jpeg, "JPEG"));
    const QString svg = write(QStringLiteral("text.svg"),
                              R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">)"
                              R"(<rect x="10" y="10" width="380" height="280" fill="none" stroke="black" stroke-width="4"/>)"
                              R"(<text x="40" y="160" font-family="sans-serif" font-size="64">Кот 12</text></svg>)");
    for (const int version : landlockVersions())
        for (const QString& picture : {jpeg, svg}) {
            SCOPED_TRACE("Landlock " + std::to_string(version) + ", " + picture.toStdString());
            const CellRun run = runInCell(version, picture);
            EXPECT_TRUE(run.madeAPage()) << "ended with " << run.ending.exitCode << ", signal " << run.ending.signal;
        }
}

// A helper that cannot shut itself in (a kernel without seccomp) decodes nothing; the
// import says so once, in the window's language, not once for every picture.
TEST_F(Confinement, AHelperThatCannotShutItselfInIsSaidOnceAndNothingIsMade)
{
    QDir().mkpath(in(QStringLiteral("helper")));
    const QString standIn = write(QStringLiteral("helper/pimbola-import"),
                                  "#!/bin/sh\necho 'pimbola-import: the kernel takes no seccomp filter' >&2\nexit 3\n");
    ASSERT_TRUE(QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    importer::setHelperFolder(in(QStringLiteral("helper")));
    const auto shippedHelper = qScopeGuard(
        [] { importer::setHelperFolder(testing_support::builtHelperFolder(PIMBOLA_IMPORT_HELPER_DIR)); });
    QStringList pictures;
    for (const char* name : {"cat.png", "dog.png", "cow.png"}) {
        pictures << in(QString::fromLatin1(name));
        ASSERT_TRUE(testing_support::spoiltPicture({.width = 300, .lineWidth = 4}).save(pictures.back(), "PNG"));
    }
    const QString pages = in(QStringLiteral("pages"));

    const importer::Outcome outcome = importer::importFiles(pictures, pages);
    EXPECT_EQ(outcome.failures, QStringList{QStringLiteral("Pictures cannot be made into pages: on this computer the helper "
                                                           "that reads pictures cannot shut itself away from the family's "
                                                           "files and other programs, and reading them without that is not "
                                                           "safe.")});
    EXPECT_TRUE(outcome.written.isEmpty());
    EXPECT_TRUE(QDir(pages).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The helper starts with only what decoding reads of the environment: nothing the
// program was started with for itself, no loader variables.
TEST_F(Confinement, AHelperStartsWithOnlyTheEnvironmentItNeeds)
{
    const struct {
        const char* name;
        const char* value;
    } programsOwn[] = {{"LD_PRELOAD", ""}, {"LD_LIBRARY_PATH", "/nowhere"}, {"QT_PLUGIN_PATH", "/nowhere"},
                       {"PIMBOLA_SET_FOR_THE_PROGRAM_ONLY", "1"}};
    for (const auto& v : programsOwn)
        ::setenv(v.name, v.value, 1);
    const auto unset = qScopeGuard([&] {
        for (const auto& v : programsOwn)
            ::unsetenv(v.name);
    });
    ASSERT_FALSE(qgetenv("HOME").isEmpty());

    // A picture that keeps the helper drawing while its environment is read.
    const QString heavy = write(QStringLiteral("heavy.svg"), testing_support::heavySvg());
    const int fd = ::open(QFile::encodeName(heavy).constData(), O_RDONLY | O_CLOEXEC);
    HelperProcess helper(testing_support::builtHelperFolder(PIMBOLA_IMPORT_HELPER_DIR) + QStringLiteral("/pimbola-import"),
                         {QStringLiteral("--first"), QStringLiteral("0"), QStringLiteral("--pages"), QStringLiteral("1"),
                          QStringLiteral("--side"), QString::number(lineart::kPageSide), QStringLiteral("--suffix"),
                          QStringLiteral("svg"), QStringLiteral("--cpu-seconds"), QStringLiteral("30")},
                         fd);
    ::close(fd);
    // The kernel fills in a new program's environment a moment after it was started.
    QByteArray environment;
    while (environment.isEmpty()) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(helper.pid()));
        ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
        environment = environ.readAll();
        std::this_thread::yield();
    }
    std::set<std::string> names;
    for (const QByteArray& variable : environment.split('\0'))
        if (!variable.isEmpty())
            names.insert(variable.left(variable.indexOf('=')).toStdString());
    helper.end();

    EXPECT_TRUE(names.count("HOME")) << "where fontconfig finds the user's fonts";
    for (const auto& v : programsOwn)
        EXPECT_FALSE(names.count(v.name)) << v.name;
    for (const std::string& name : names)
        EXPECT_TRUE(name == "HOME" || name.rfind("XDG_", 0) == 0 || name.rfind("FONTCONFIG_", 0) == 0
                    || name.find("SAN_OPTIONS") != std::string::npos)
            << name << " is nothing decoding reads";
}

} // namespace
