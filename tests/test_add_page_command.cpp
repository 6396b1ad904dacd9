// The program as a command: pimbola --add-page FILE... and its answers.
#include "support/large_pictures.h"
#include "support/line_drawing.h"
#include "support/program_command.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace {

using Outcome = testing_support::CommandOutcome;

// A portable program folder of its own: the executable beside Images/.
class AddPageCommand : public testing_support::ProgramCommand {
protected:
    // Everything in the pages folder, hidden files included.
    QStringList pages() const
    {
        return QDir(images()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QString picture(const QString& name) const
    {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 3));
        p.drawEllipse(QPointF(200, 150), 100, 80);
        p.end();
        const QString path = folder() + u'/' + name;
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(AddPageCommand, PrintsOnePathPerPageAndNumbersTakenNames)
{
    const QString cat = picture(QStringLiteral("cat.png")), dog = picture(QStringLiteral("dog.jpg"));
    const Outcome first = run({QStringLiteral("--add-page"), cat, dog});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, (QStringList{images() + QStringLiteral("/cat.bmp"), images() + QStringLiteral("/dog.bmp")}));

    const QByteArray before = [&] {
        QFile f(images() + QStringLiteral("/cat.bmp"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const Outcome again = run({QStringLiteral("--add-page"), cat, cat});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, (QStringList{images() + QStringLiteral("/cat 2.bmp"), images() + QStringLiteral("/cat 3.bmp")}));
    QFile kept(images() + QStringLiteral("/cat.bmp"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before) << "nothing is overwritten";
    EXPECT_EQ(QDir(images()).entryList(QDir::Files).size(), 4);
}

TEST_F(AddPageCommand, AnUnreadableFileIsNamedWithItsReasonTheOthersStillComeAndTheCodeIsOne)
{
    const QString cat = picture(QStringLiteral("cat.png"));
    const QString missing = folder() + QStringLiteral("/missing.png");
    const Outcome r = run({QStringLiteral("--add-page"), missing, cat});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringList{images() + QStringLiteral("/cat.bmp")});
    EXPECT_TRUE(r.err.contains(missing + QStringLiteral(": No such file or directory"))) << r.err.toStdString();
}

// Pictures are read by a helper beside the executable; a folder without it (or with a
// broken one) must say so and make nothing, not crash or report success.
TEST_F(AddPageCommand, WithoutItsImportHelperItSaysWhyAndMakesNothing)
{
    const QString cat = picture(QStringLiteral("cat.png"));
    const struct {
        const char* state;
        QByteArray contents; // empty: no helper at all
        const char* inErr;
    } cases[] = {
        {"missing", {}, "Pictures cannot be made into pages: pimbola-import is missing"},
        {"not a program", "not a program", ": cannot start pimbola-import: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        QFile::remove(helper());
        if (!c.contents.isEmpty()) {
            QFile file(helper());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
            file.setPermissions(file.permissions() | QFile::ExeOwner);
        }
        const Outcome r = run({QStringLiteral("--add-page"), cat});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inErr))) << r.err.toStdString();
        EXPECT_TRUE(QDir(images()).isEmpty());
    }
}

TEST_F(AddPageCommand, AnswersLikeACommandLineProgram)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* inOut;
        const char* inErr;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "--add-page", ""},
        {{QStringLiteral("--help")}, 0, "--full-screen        Open the window on the whole screen", ""},
        {{QStringLiteral("--full-screen"), QStringLiteral("--version")}, 0, "pimbola 1.0", ""},
        {{QStringLiteral("--version")}, 0, "pimbola 1.0", ""},
        {{QStringLiteral("--add-page")}, 1, "", "needs at least one FILE"},
        {{QStringLiteral("--add-page"), QStringLiteral("--colour-everything"), QStringLiteral("cat.png")}, 1, "",
         "Unknown option"},
        {{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--version")}, 0, "pimbola 1.0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.out.join(u'\n').contains(QString::fromUtf8(c.inOut))) << r.out.join(u'\n').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inErr))) << r.err.toStdString();
    }
    EXPECT_TRUE(QDir(images()).entryList(QDir::Files).isEmpty());
}

// Qt's own texts (here those of the options Qt adds) follow the language the
// environment names, although a fresh system has only the C locales.
TEST_F(AddPageCommand, QtsOwnTextsSpeakTheUsersLanguage)
{
    const struct {
        const char* lang;
        const char* help;
    } cases[] = {
        {"ru_RU.UTF-8", "Вывод справки по параметрам командной строки."},
        {"de_DE.UTF-8", "Zeigt Hilfe zu den Kommandozeilenoptionen an."},
        {"C.UTF-8", "Displays help on commandline options."},
    };
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        const Outcome r = run({QStringLiteral("--help")});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.join(u'\n').contains(QString::fromUtf8(c.help))) << r.out.join(u'\n').toStdString();
    }
}

// Qt's own options, as a desktop or a session manager passes them, and anything else
// that is not the program's own: the window opens (and here stays open).
TEST_F(AddPageCommand, QtsOptionsAndOtherArgumentsOpenTheWindow)
{
    const QStringList cases[] = {
        {QStringLiteral("-style"), QStringLiteral("fusion")},
        {QStringLiteral("-session"), QStringLiteral("10d4c1a2b3000171234567890100000012340001")},
        {QStringLiteral("-platform"), QStringLiteral("offscreen")},
        {QStringLiteral("cat.png")},
    };
    QProcessEnvironment withWindow = QProcessEnvironment::systemEnvironment();
    withWindow.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    withWindow.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder());
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QStringList& arguments : cases) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setProcessEnvironment(withWindow);
        runs.back()->start(folder() + QStringLiteral("/pimbola"), arguments);
    }
    // A command ends at once; the window waits for its user. All had three seconds.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].join(u' ').toStdString());
        EXPECT_FALSE(runs[i]->waitForFinished(i == 0 ? 3000 : 100)) << runs[i]->readAllStandardError().toStdString();
        runs[i]->kill();
        runs[i]->waitForFinished();
    }
}

// Runs started at the same time never take the same name: each page is linked to its
// name, which fails when the name is taken, never replaces.
TEST_F(AddPageCommand, ParallelRunsNeverShareANameAndEveryPageIsWhole)
{
    const QString cat = picture(QStringLiteral("cat.png"));
    constexpr int kRuns = 4;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        start(*runs.back(), {QStringLiteral("--add-page"), cat, cat});
    }
    QStringList printed;
    for (auto& p : runs) {
        const Outcome r = finish(*p);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        printed << r.out;
    }
    printed.sort();
    QStringList expected = {images() + QStringLiteral("/cat.bmp")};
    for (int n = 2; n <= 2 * kRuns; ++n)
        expected << images() + QStringLiteral("/cat %1.bmp").arg(n);
    expected.sort();
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(pages().size(), 2 * kRuns);
    const QByteArray first = readAll(expected[0]);
    for (const QString& page : expected)
        EXPECT_EQ(readAll(page), first) << page.toStdString();
}

// A write that fails (here: the file size limit) leaves nothing in the folder, not
// even a hidden file, and names the system's reason.
TEST_F(AddPageCommand, AFailedWriteLeavesNothingBehind)
{
    const QString cat = picture(QStringLiteral("cat.png"));
    const Outcome r = run({QStringLiteral("--add-page"), cat}, [] {
        ::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the program
        const rlimit small = {10000, 10000};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(cat + QStringLiteral(": cannot write into the folder ") + images() +
                               QStringLiteral(": File too large")))
        << r.err.toStdString();
    EXPECT_EQ(pages(), QStringList());
}

#if !defined(__SANITIZE_ADDRESS__) // its shadow memory needs terabytes of address space
// A picture or a PDF of any size is made into pages in about the memory of one page:
// run under an address space limit far below what holding them whole would take.
TEST_F(AddPageCommand, LargeFilesAreMadeIntoPagesWithinFixedMemory)
{
    constexpr rlim_t kLimit = rlim_t(350) << 20;
    const auto limited = [] {
        const rlimit limit = {kLimit, kLimit};
        ::setrlimit(RLIMIT_AS, &limit);
    };
    {
        SCOPED_TRACE("a 300-page PDF, each page 1400 x 280 pixels when drawn: 470 MB for all");
        const QString book = folder() + QStringLiteral("/book.pdf");
        ASSERT_TRUE(testing_support::writePdf(book, QSizeF(1000, 200), 300, [](QPainter& p, int page) {
            p.setPen(QPen(Qt::black, 3));
            p.drawEllipse(QRectF(20, 20, 960, 160));
            p.drawText(QRectF(0, 0, 1000, 200), Qt::AlignCenter, QString::number(page + 1));
        }));
        const Outcome r = run({QStringLiteral("--add-page"), book}, limited);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_EQ(r.out.size(), 300);
        EXPECT_EQ(r.out.back(), images() + QStringLiteral("/book page 300.bmp"));
    }
    {
        SCOPED_TRACE("a grey PNG of 16000 x 12000: 192 MB whole, 768 MB in 32 bits");
        const QString scan = folder() + QStringLiteral("/scan.png");
        {
            QImage image(16000, 12000, QImage::Format_Grayscale8);
            image.fill(255);
            QPainter p(&image);
            for (const QRect& line : {QRect(2000, 2000, 12000, 60), QRect(2000, 9940, 12000, 60),
                                      QRect(2000, 2000, 60, 8000), QRect(13940, 2000, 60, 8000)})
                p.fillRect(line, Qt::black);
            p.end();
            ASSERT_TRUE(image.save(scan));
        }
        const Outcome r = run({QStringLiteral("--add-page"), scan}, limited);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QStringList{images() + QStringLiteral("/scan.bmp")});
    }
    {
        // Shrunk by its decoder to 2500 x 2500, then smoothly by Qt, which once did it on
        // a thread per core: on 15 cores their stacks and arenas filled the helper's
        // address space, and the helper waited for ever for a thread that never started.
        SCOPED_TRACE("a JPEG of 20000 x 20000: 400 MB whole, 1.6 GB in 32 bits");
        const QString photo = folder() + QStringLiteral("/photo.jpg");
        ASSERT_TRUE(testing_support::writeLargeJpeg(QFile::encodeName(photo).constData(), 20000));
        const Outcome r = run({QStringLiteral("--add-page"), photo}, limited);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QStringList{images() + QStringLiteral("/photo.bmp")});
    }
}

// The highest resident memory of this process's children that have ended, and of the
// children they waited for, in KiB.
long childrenPeakKib()
{
    rusage usage{};
    return ::getrusage(RUSAGE_CHILDREN, &usage) == 0 ? usage.ru_maxrss : -1;
}

// A PNG a million pixels wide once took its rows by the hundred to shrink, in 32 bits:
// over 300 MB for this one, 3.3 GB for one 2,000 rows tall. Its page costs what any
// other does (well under the 300 MB the program may take), standing up or lying down.
TEST_F(AddPageCommand, PicturesOfExtremeShapesBecomePagesInLittleMemory)
{
    constexpr long kMostKib = 200 << 10;
    const struct {
        const char* name;
        int width, height;
    } cases[] = {{"tall", 60, 1000000}, {"wide", 1000000, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder() + u'/' + QString::fromLatin1(c.name) + QStringLiteral(".png");
        {
            QImage image(c.width, c.height, QImage::Format_Grayscale8);
            image.fill(255);
            for (int y = c.height * 2 / 5; y < c.height * 3 / 5; ++y) // a black band across the middle
                std::memset(image.scanLine(y) + c.width / 5, 0, std::size_t(c.width) * 3 / 5);
            ASSERT_TRUE(image.save(path));
        }
        const Outcome r = run({QStringLiteral("--add-page"), path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_EQ(r.out, QStringList{images() + u'/' + QString::fromLatin1(c.name) + QStringLiteral(".bmp")});
        EXPECT_EQ(QImage(r.out[0]).size(), c.width > c.height ? QSize(700, 1) : QSize(1, 700));
        const long peak = childrenPeakKib(); // the highest of the runs so far
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, kMostKib) << "KiB at the peak";
    }
}
#endif

} // namespace
