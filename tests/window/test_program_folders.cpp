/*
 * Builds throwaway installations on disk and checks which folders and files the program picks from
 * them. The earlier tests ask ProgramFolders directly; the later ones start a whole Program on the
 * same tree and look at its pages, help text and saves. Installation supplies the tree's paths,
 * and the write helpers fill it before the program starts, so what exists on disk at that moment
 * decides the outcome. Environment redirects the home and data locations for the test that lets
 * ProgramFolders find the folders by itself.
 */
#include "controls/file_name_label.h"
#include "folders/program_folders.h"
#include "raster/bmp_codec.h"
#include "window_fixture.h"

#include <QTextEdit>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
#include <unistd.h>

using namespace window_testing;
namespace fs = std::filesystem;

namespace {

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// The width is how a test recognises a page later: two files may share a name, but bitmaps 40 and
// 60 pixels wide show which one was loaded.
void writePage(const fs::path& path, int width)
{
    fs::create_directories(path.parent_path());
    raster::writeBmpFile(framedPage(width, 30), path.string());
}

void writeText(const fs::path& path, const std::string& text)
{
    // Makes the missing parent folders too, and accepts ones that already exist, so tests can
    // write files in any order.
    fs::create_directories(path.parent_path());
    testing_support::writeFile(path, testing_support::Bytes(text.begin(), text.end()));
}

// An installation as a package leaves it (bin/ beside share/pimbola/) and a user's
// home with their own data folder and pictures folder.
struct Installation {
    // Must stay the first member: the paths below are initialised from it, in declaration order.
    testing_support::TempDir dir;
    fs::path bin = dir / "usr/bin";
    fs::path shipped = dir / "usr/share/pimbola";
    fs::path user = dir / "home/.local/share/pimbola";
    fs::path pictures = dir / "home/Pictures";

    // Only bin is created. The other paths stay absent until a test writes into them, which lets a
    // test check that the pictures folder does not exist before a save.
    Installation() { fs::create_directories(bin); }
    ProgramFolders folders() const { return ProgramFolders::installed(q(shipped), q(user), q(pictures / "Pimbola")); }
};

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // The name is kept as a pointer, so it has to outlive this object, as a string literal does.
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. A
    // variable that was not set is remembered as nullopt, so that it can be removed again instead
    // of being left empty.
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~Environment()
    {
        // Newest first, so a variable set twice ends with the value it had before the first call.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? setenv(it->first, it->second->c_str(), 1) : unsetenv(it->first);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

} // namespace

TEST(ProgramFolders, ImagesBesideTheExecutableMakeItPortableElseTheInstallationIsFound)
{
    Installation inst;
    Environment env;
    env.set("HOME", (inst.dir / "home").string());
    env.set("XDG_DATA_HOME", (inst.dir / "data").string());
    env.set("XDG_CONFIG_HOME", (inst.dir / "config").string());
    // The desktop's own file for naming the pictures folder. Bilder differs from the usual
    // Pictures, so the save folder expected below can only come from reading this entry with $HOME
    // expanded.
    writeText(inst.dir / "config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");

    // Nothing beside the executable, or a file named Images: installed.
    for (bool imagesFile : {false, true}) {
        if (imagesFile)
            writeText(inst.bin / "Images", "not a folder");
        const ProgramFolders f = ProgramFolders::choose(q(inst.bin));
        EXPECT_FALSE(f.isPortable());
        const QString shipped = q(inst.dir / "usr/share/pimbola/");
        // Shipped pages come first and the user's second. Neither Images folder exists here, so
        // the paths are listed without regard to that.
        EXPECT_EQ(f.pageFolders(), QStringList({shipped + "Images/", q(inst.dir / "data/pimbola/Images/")}));
        EXPECT_EQ(f.userPagesFolder(), q(inst.dir / "data/pimbola/Images/"));
        EXPECT_EQ(f.readmeFile(), shipped + "readme.txt");
        EXPECT_EQ(f.saveFolder(), q(inst.dir / "home/Bilder/Pimbola/"));
        // Does nothing on the first pass, where there is no such file. On the second it clears the
        // name, which the folder created after the loop needs.
        fs::remove(inst.bin / "Images");
    }

    // An Images folder beside it: portable, whatever the installation holds.
    fs::create_directories(inst.bin / "Images");
    // This readme would be a candidate for an installed program; the portable one must still name
    // the readme beside the executable, even though no file is there.
    writeText(inst.dir / "data/pimbola/readme.txt", "own");
    const ProgramFolders f = ProgramFolders::choose(q(inst.bin));
    const QString bin = q(inst.bin) + u'/';
    EXPECT_TRUE(f.isPortable());
    EXPECT_EQ(f.pageFolders(), QStringList{bin + "Images/"});
    EXPECT_EQ(f.userPagesFolder(), bin + "Images/");
    EXPECT_EQ(f.voiceFile("red"), bin + "Voices/red.wav");
    EXPECT_EQ(f.readmeFile(), bin + "readme.txt");
    EXPECT_EQ(f.saveFolder(), bin + "Save/");
}

TEST(ProgramFolders, TheUsersVoicesAndAboutTextComeFirstThenTheShippedOnes)
{
    Installation inst;
    writeText(inst.shipped / "Voices/red.wav", "shipped");
    writeText(inst.shipped / "Voices/blue.wav", "shipped");
    writeText(inst.user / "Voices/red.wav", "own");
    fs::create_directories(inst.user / "Voices/blue.wav"); // a folder is no voice
    writeText(inst.shipped / "readme.txt", "shipped");
    const ProgramFolders f = inst.folders();
    struct Case { const char* colour; fs::path expected; };
    // Red exists in both places and the user's wins. Blue is a folder on the user's side, so the
    // search moves on to the shipped file. Gray exists nowhere and still yields the shipped path,
    // so a returned path is no promise that the file exists.
    for (const Case& c : {Case{"red", inst.user / "Voices/red.wav"}, Case{"blue", inst.shipped / "Voices/blue.wav"},
                          Case{"gray", inst.shipped / "Voices/gray.wav"}})
        EXPECT_EQ(f.voiceFile(c.colour), q(c.expected)) << c.colour;
    EXPECT_EQ(f.readmeFile(), q(inst.shipped / "readme.txt"));
    // Written after f was made, yet f finds it: the lookup happens at each call and is not fixed
    // at construction.
    writeText(inst.user / "readme.txt", "own");
    EXPECT_EQ(f.readmeFile(), q(inst.user / "readme.txt"));
}

TEST(InstalledProgram, UserPagesJoinTheShippedOnesAndReplaceThoseOfTheSameName)
{
    Installation inst;
    writePage(inst.shipped / "Images/b.bmp", 40);
    writePage(inst.shipped / "Images/D.bmp", 40);
    writePage(inst.shipped / "Images/a.bmp", 40);
    writePage(inst.user / "Images/b.bmp", 60); // the user's own b.bmp
    writePage(inst.user / "Images/c.bmp", 50);
    writeText(inst.user / "Images/.hidden.bmp", "");
    writeText(inst.shipped / "readme.txt", "shipped text");
    writeText(inst.user / "readme.txt", "the parents' text");
    Program program(inst.folders());
    TfmMain& w = *program.main;

    QStringList shown;
    QList<int> widths;
    // Reads each page before moving on, so the four rounds record the opening page and the three
    // after it.
    for (int i = 0; i < 4; ++i) {
        shown << w.lFileName->text();
        widths << w.imgRuvaruzor->picture()->bitmap().width();
        w.btnNextClick(w.btnNext);
    }
    // D.bmp comes last because case is ignored; plain byte order would put it first. The hidden
    // file does not appear, and b.bmp appears once, with the user's width of 60.
    EXPECT_EQ(shown, QStringList({"a.bmp", "b.bmp", "c.bmp", "D.bmp"}));
    EXPECT_EQ(widths, QList<int>({40, 60, 50, 40}));

    program.help().FormShow(&program.help());
    EXPECT_EQ(program.help().Memo1->toPlainText(), "the parents' text");
}

TEST(InstalledProgram, TheSaveFolderIsMadeOnTheFirstSaveAndNothingIsWrittenIntoTheInstallation)
{
    Installation inst;
    writePage(inst.shipped / "Images/cat.bmp", 40);
    Program program(inst.folders());
    TfmMain& w = *program.main;
    EXPECT_FALSE(fs::exists(inst.pictures)) << "nothing is made before saving";

    const QString opened = saveWith(w, "cat.bmp");
    EXPECT_EQ(opened, q(inst.pictures / "Pimbola"));
    EXPECT_TRUE(fs::is_regular_file(inst.pictures / "Pimbola/cat.bmp"));
    // Collects each path below usr relative to the temporary folder. Comparing the whole set makes
    // a stray file or folder fail the test, wherever it was written.
    std::set<std::string> installed;
    for (const auto& entry : fs::recursive_directory_iterator(inst.dir / "usr"))
        installed.insert(fs::relative(entry.path(), inst.dir.path()).string());
    EXPECT_EQ(installed, std::set<std::string>({"usr/bin", "usr/share", "usr/share/pimbola", "usr/share/pimbola/Images",
                                                "usr/share/pimbola/Images/cat.bmp"}));
}

TEST(InstalledProgram, ASaveFolderThatCannotBeMadeIsReportedWithTheSystemsReason)
{
    Installation inst;
    writePage(inst.shipped / "Images/cat.bmp", 40);
    // With a regular file at this path, creating Pimbola beneath it fails with "Not a directory".
    writeText(inst.dir / "home/Pictures", "a file where the pictures folder should be");
    struct Case { const char* what; fs::path blocked; std::string reason; bool rootToo; };
    std::vector<Case> cases = {{"a file in the way", inst.pictures, "Not a directory", true}};
    // Permissions hold only for a normal user.
    cases.push_back({"a read-only home", inst.dir / "readonly/Pictures", "Permission denied", false});
    fs::create_directories(inst.dir / "readonly");
    // Without write permission nothing can be created inside, while the folder can still be
    // entered and listed. Root is not held back by this, hence the skip below.
    fs::permissions(inst.dir / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    for (const Case& c : cases) {
        if (!c.rootToo && geteuid() == 0) {
            std::cout << "skipped as root: " << c.what << '\n';
            continue;
        }
        Program program(ProgramFolders::installed(q(inst.shipped), q(inst.user), q(c.blocked / "Pimbola")));
        // A starting value that differs from the expected empty string, so the last check also
        // proves that saveWith returned.
        QString opened = "not asked";
        const QStringList messages = messagesDuring([&] { opened = saveWith(*program.main, "cat.bmp"); });
        EXPECT_EQ(messages, QStringList{"window_tests|Cannot create file \"" + q(c.blocked / "Pimbola") + "\". "
                                        + QString::fromStdString(c.reason) + ".|3"})
            << c.what;
        EXPECT_EQ(opened, "") << "no dialog opens: " << c.what;
    }
    fs::permissions(inst.dir / "readonly", fs::perms::owner_all);
}
