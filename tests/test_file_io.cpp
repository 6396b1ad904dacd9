#include "raster/error.h"
#include "raster/file_io.h"
#include "support/bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
    const std::string target = (dir / GetParam().target).string();
    try {
        writeFileReplacing(target, kNew);
        FAIL() << "written";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + target + "\". " + GetParam().reason);
    }
    EXPECT_EQ(readFile(dir / "locked.bmp"), kOld);
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplaceRefused, ::testing::Values(
    Refusal{"ReadOnlyFile", "locked.bmp", "Permission denied"},
    Refusal{"Folder", "folder.bmp", "Is a directory"},
    Refusal{"MissingFolder", "missing/cat.bmp", "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
