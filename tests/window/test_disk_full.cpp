// Saving onto a file system that is really full: a small tmpfs mounted over the
// program folder's Save/. Mounting needs root (CI runs as root); elsewhere it skips.
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sys/mount.h>
#include <unistd.h>

using namespace window_testing;
namespace fs = std::filesystem;

namespace {

class SmallDisk {
public:
    SmallDisk(const fs::path& at, const std::string& options) : at_(at)
    {
        if (::mount("pimbola-test", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string error_;
};

// Fills what is left of the file system: bytes into one file, and with `entries`
// empty files until no entry is left either.
void fillUp(const fs::path& folder, bool entries)
{
    {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    for (int i = 0; entries && i < 1000; ++i) {
        std::ofstream entry(folder / ("entry" + std::to_string(i)));
        if (!entry)
            break;
    }
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

TEST(DiskFull, SavingIsReportedAndKeepsThePreviousFileAndLeavesNoTemporaryFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root (CI runs as root)";
    struct Case {
        const char* name;
        const char* mountOptions;
        bool noEntryLeft;
        const char* typed;
        const char* message; // the start of the only error box
    };
    // Room for the previous file but not a new copy beside it; no room for a new entry.
    // Either way the box says that the disk is full, in the window's language.
    constexpr const char* kFull = "На диске не осталось места: файл не записан.";
    for (const Case& c : {Case{"no room for the bytes", "size=256k", false, "cat.bmp", kFull},
                          Case{"no room for the bytes, new name", "size=256k", false, "dog", kFull},
                          Case{"no room for an entry", "size=4m,nr_inodes=8", true, "cat.bmp", kFull}}) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        folder.addPage("cat.bmp", 200, 150); // about 90 KiB as a BMP
        SmallDisk disk(folder / "Save", c.mountOptions);
        if (!disk.mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
        const testing_support::Bytes previous(120 * 1024, 0x5A);
        folder.addBytes("Save/cat.bmp", previous);
        fillUp(folder / "Save", c.noEntryLeft);
        const std::set<std::string> before = namesIn(folder / "Save");

        Program program(folder);
        TfmMain& w = *program.main;
        const QStringList shown = messagesDuring([&] { saveWith(w, c.typed); });
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(QString("|") + c.message)) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].endsWith("|3")) << "an error box";
        EXPECT_EQ(testing_support::readFile(folder / "Save/cat.bmp"), previous);
        EXPECT_EQ(namesIn(folder / "Save"), before) << "a temporary or partial file was left";
    }
}

} // namespace
