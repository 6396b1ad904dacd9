// One picture file cannot fill the disk, and any file name can be imported: the
// program as a command, pimbola --add-page.
#include "support/line_drawing.h"
#include "support/pdf_sheets.h"
#include "support/program_command.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Fixture for running the program on files with chosen bytes and names. The base class supplies
// the run call, the work folder, the pages folder and the environment; this adds a way to put a
// file in the one and count what arrives in the other.
class PageLimits : public ProgramCommand {
protected:
    // The name is raw bytes, since a name that is not UTF-8 would not survive a QString. For the
    // same reason the returned path is only good for names the locale can decode. The stream
    // closes on return, so the file is complete before the program runs.
    QString writeBytes(const QByteArray& name, const QByteArray& bytes) const
    {
        const QByteArray path = QFile::encodeName(folder()) + '/' + name;
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(bytes.constData(), bytes.size());
        return QString::fromLocal8Bit(path);
    }
    // Counts plain files directly in the pages folder; subfolders and hidden files are left out.
    int pagesMade() const { return int(QDir(images()).entryList(QDir::Files).size()); }
};

TEST_F(PageLimits, APdfGivesAtMostTheCapsPagesUnlessMoreAreAskedFor)
{
    // 256 KiB over 2000 pages is about 131 bytes a page, so the file's size gives no hint of how
    // much it would write out.
    const QByteArray pdf = sharedPagesPdf(2000);
    ASSERT_LT(pdf.size(), 256 * 1024) << "a small file";
    const QString book = writeBytes("book.pdf", pdf);

    const CommandOutcome capped = run({"--add-page", book});
    EXPECT_EQ(capped.exitCode, 1) << "not every page was made";
    EXPECT_EQ(capped.out.size(), 300);
    EXPECT_EQ(pagesMade(), 300);
    EXPECT_TRUE(capped.err.contains(book + ": it has 2000 pages; only the first 300 were made into pages"))
        << capped.err.toStdString();
    EXPECT_TRUE(capped.err.contains("--add-page --most-pages N FILE")) << "says how to ask for more";

    // The capped run's pages are still in the folder, so these names take a " 2". The page number
    // keeps four digits because the file has 2000 pages, although only two are asked for.
    const CommandOutcome asked = run({"--add-page", "--most-pages", "2", book});
    EXPECT_EQ(asked.out, (QStringList{images() + "/book page 0001 2.bmp", images() + "/book page 0002 2.bmp"}))
        << "numbered for all the file's pages: " << asked.err.toStdString();
    // Zero and a word get the same refusal. The value is joined with "=" here, where the run above
    // passed it as a separate argument.
    for (const char* count : {"0", "many"}) {
        const CommandOutcome refused = run({"--add-page", QString("--most-pages=") + count, book});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains("--most-pages needs a number of pages")) << refused.err.toStdString();
    }
}

// A small file system of its own over the pages folder: mounting needs root.
TEST_F(PageLimits, AnImportStopsWhileTheDiskStillHasItsMargin)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const QByteArray imagesPath = QFile::encodeName(images());
    // Root alone may not be enough, as in a container, so a failed mount skips the test instead of
    // failing it.
    if (::mount("pimbola-test", imagesPath.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Made only once the mount has worked. As a local it also runs when an ASSERT leaves the test
    // early, and before the fixture is torn down.
    struct Unmount {
        QByteArray at;
        // MNT_DETACH takes the mount out of the tree at once, even if something still holds a file
        // on it.
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{imagesPath};
    // 16 MB keeps a sixteenth free, 1 MB; the pages of 300 would take some 18 MB.
    const QString book = writeBytes("book.pdf", sharedPagesPdf(300));
    const CommandOutcome r = run({"--add-page", book});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("is nearly full: no more pages are made, so that 1 MB stay free")) << r.err.toStdString();
    EXPECT_EQ(r.err.count("nearly full"), 1) << "said once, then the import ends";
    // A loose lower bound: at 18 MB for 300 pages, some 250 fit in the 15 MB that may be used.
    EXPECT_GT(r.out.size(), 10);
    EXPECT_EQ(pagesMade(), r.out.size()) << "every page reported is there, whole, and no other";
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(imagesPath.constData(), &disk), 0);
    // f_bavail counts blocks of f_frsize bytes; widening before the product keeps it from
    // overflowing.
    EXPECT_GE(std::uint64_t(disk.f_bavail) * disk.f_frsize, std::uint64_t(1) << 20);
}

TEST_F(PageLimits, AFileNamedInAnotherCodePageIsImportedUnderItsOwnName)
{
    const QImage picture = testing_support::spoiltPicture({.width = 400, .lineWidth = 3});
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    // The shell commands below spell the same three bytes in octal: 352, 356, 362.
    const QByteArray cp1251 = "\xea\xee\xf2"; // "кот" in Windows-1251: not UTF-8
    writeBytes(cp1251 + ".png", png);

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder());
    // Through a shell: QProcess would pass the name on as UTF-8.
    process.start("/bin/sh", {"-c", "exec ./pimbola --add-page \"$(printf '\\352\\356\\362.png')\""});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray page = QFile::encodeName(images()) + '/' + cp1251 + ".bmp";
    EXPECT_EQ(process.readAllStandardOutput(), page + '\n') << "the page's path, byte for byte";
    // Asked of the system with the raw bytes, so no decoding of the name can hide a mismatch.
    EXPECT_EQ(::access(page.constData(), F_OK), 0);

    // And it goes into the book by its name in the list.
    const CommandOutcome r = run({"--book", "book.pdf"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();

    // Opened with the program, as a file manager does: the window makes it a page too.
    QProcess window;
    QProcessEnvironment withWindow = env;
    // Lets the window open without a display.
    withWindow.insert("QT_QPA_PLATFORM", "offscreen");
    window.setProcessEnvironment(withWindow);
    window.setWorkingDirectory(folder());
    // With exec the shell becomes the program, so state() and kill() below act on the program
    // itself.
    window.start("/bin/sh", {"-c", "exec ./pimbola \"$(printf '\\352\\356\\362.png')\""});
    ASSERT_TRUE(window.waitForStarted());
    // The page from the command above holds the plain name, so this one gets " 2".
    const QByteArray second = QFile::encodeName(images()) + '/' + cp1251 + " 2.bmp";
    QDeadlineTimer patience(120000);
    while (::access(second.constData(), F_OK) != 0 && window.state() == QProcess::Running && !patience.hasExpired())
        window.waitForFinished(50); // events: the page, or the window's end
    EXPECT_EQ(::access(second.constData(), F_OK), 0) << window.readAllStandardError().toStdString();
    // The window stays open after the import, so it is ended here and waited for before its
    // QProcess goes.
    window.kill();
    window.waitForFinished();
}

} // namespace
