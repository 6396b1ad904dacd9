/*
 * Checks that writeFileReplacing either puts the new contents in place or leaves the old file as
 * it was. The tests work in a temporary folder, then read the target back and count the folder's
 * entries, so a leftover temporary file shows even when the contents are right. Refused targets
 * must raise an Error that names the path and the system's reason. The write that fails part-way
 * runs in a forked child, which sends its error text back through a pipe.
 */
#include "raster/error.h"
#include "raster/file_io.h"
#include "support/bytes.h"
#include "support/fifo.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace raster;
using namespace testing_support;

namespace {

const Bytes kNew = {'n', 'e', 'w'};
const Bytes kOld = {'o', 'l', 'd', '!'};

std::size_t entriesIn(const std::filesystem::path& dir)
{
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(FileReplace, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
    TempDir dir;
    writeFileReplacing((dir / "a.bmp").string(), kNew);
    EXPECT_EQ(readFile(dir / "a.bmp"), kNew);

    writeFile(dir / "b.bmp", kOld);
    // Mode 0640 is neither 0644 nor 0600, the usual modes of new and temporary files, so finding
    // it afterwards shows that it was carried over.
    chmod((dir / "b.bmp").c_str(), 0640);
    writeFileReplacing((dir / "b.bmp").string(), kNew);
    EXPECT_EQ(readFile(dir / "b.bmp"), kNew);
    struct stat st {};
    stat((dir / "b.bmp").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 2u) << "no temporary file is left";
}

TEST(FileReplace, SavingThroughALinkReplacesTheLinkedFile)
{
    TempDir dir;
    writeFile(dir / "real.bmp", kOld);
    std::filesystem::create_symlink(dir / "real.bmp", dir / "link.bmp");
    writeFileReplacing((dir / "link.bmp").string(), kNew);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bmp"));
    EXPECT_EQ(readFile(dir / "real.bmp"), kNew);
}

struct Refusal {
    const char* name;
    const char* target;
    const char* reason;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class FileReplaceRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(FileReplaceRefused, LeavesEverythingAsItWas)
{
    TempDir dir;
    writeFile(dir / "locked.bmp", kOld);
    chmod((dir / "locked.bmp").c_str(), 0444);
    std::filesystem::create_directory(dir / "folder.bmp");
    FifoGuard fifo(dir / "fifo.bmp");
    const std::string target = (dir / GetParam().target).string();
    try {
        writeFileReplacing(target, kNew);
        // FAIL returns from the test at once, so the checks below run only after a refusal.
        FAIL() << "written";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + target + "\". " + GetParam().reason);
    }
    EXPECT_EQ(readFile(dir / "locked.bmp"), kOld);
    // Three entries: the locked file, the folder and the fifo.
    EXPECT_EQ(entriesIn(dir.path()), 3u);
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.bmp"));
    EXPECT_FALSE(fifo.hadToRelease()) << "the open waited for a reader";
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplaceRefused, ::testing::Values(
    Refusal{"ReadOnlyFile", "locked.bmp", "Permission denied"},
    Refusal{"Folder", "folder.bmp", "Is a directory"},
    Refusal{"Fifo", "fifo.bmp", "Invalid argument"},
    Refusal{"MissingFolder", "missing/cat.bmp", "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full disk, as the file-size limit makes one: the write fails part-way.
TEST(FileReplace, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoTemporaryOne)
{
    TempDir dir;
    const Bytes old(5000, 'o');
    writeFile(dir / "page.bmp", old);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead of killing us
        // An ordinary process cannot raise a lowered hard limit again, so only the child gets it.
        // At 4096 bytes the write can begin but never reach 100000.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string message = "(no error)";
        try {
            writeFileReplacing((dir / "page.bmp").string(), Bytes(100000, 'n'));
        } catch (const Error& e) {
            message = e.what();
        }
        (void)!write(pipeFds[1], message.data(), message.size());
        // Leaves without running the exit handlers and output buffers inherited from the test
        // process.
        _exit(0);
    }
    // While the parent holds this end open, the read below would never see the end of the pipe if
    // the child died silently.
    close(pipeFds[1]);
    char buffer[256] = {};
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(std::string(buffer, got > 0 ? std::size_t(got) : 0), "Stream write error");
    EXPECT_EQ(readFile(dir / "page.bmp"), old);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file is left";
}

} // namespace
