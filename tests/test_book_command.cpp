// The program as a command: pimbola --book FILE.pdf [--paper a4|letter] [PAGE...]. The
// books are read back as a printer's software draws them, by pdftoppm.
#include "support/pdf_sheets.h"
#include "support/program_command.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <set>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }

namespace {

using testing_support::CommandOutcome;

constexpr int kDrawDpi = 100;                      // the resolution the sheets are looked at
constexpr double kMarginPixels = 10 / 25.4 * kDrawDpi; // the 10 mm margin there
const QSize kA4(827, 1170), kLetter(850, 1100);    // the sheets at that resolution

// A page as the family's pages are: black outlines three pixels wide, a frame along
// its edges and a cross through its middle, on white; optionally its top-left area red.
QImage framedPage(int width, int height, bool colour = false)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    if (colour)
        p.fillRect(0, 0, width / 2, height / 2, QColor(254, 1, 1));
    for (const QRect& line : {QRect(0, 0, width, 3), QRect(0, height - 3, width, 3), QRect(0, 0, 3, height),
                              QRect(width - 3, 0, 3, height), QRect(0, height / 2 - 1, width, 3),
                              QRect(width / 2 - 1, 0, 3, height)})
        p.fillRect(line, Qt::black);
    return page;
}

class BookCommand : public testing_support::ProgramCommand {
protected:
    void SetUp() override
    {
        ProgramCommand::SetUp();
        if (!testing_support::canDrawPdf())
            GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    }

    QString book() const { return folder() + QStringLiteral("/book.pdf"); }

    QImage addPage(const QString& name, const QImage& page, const QString& where = {}) const
    {
        EXPECT_TRUE(page.save((where.isEmpty() ? images() : where) + u'/' + name, "BMP"));
        return page;
    }

    // The book's sheets must be the pages in this order: each on its own sheet of the
    // paper's size, as large as the margins allow, centred, its lines in their places.
    void expectSheets(const QList<QImage>& pages, QSize paper) const
    {
        const QList<QImage> sheets = testing_support::pdfSheets(book(), kDrawDpi);
        ASSERT_EQ(sheets.size(), pages.size());
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE("sheet " + std::to_string(i + 1));
            const QImage& sheet = sheets[i];
            EXPECT_LE(std::abs(sheet.width() - paper.width()), 1);
            EXPECT_LE(std::abs(sheet.height() - paper.height()), 1);
            const QRect ink = testing_support::inkBounds(sheet);
            const int left = ink.left(), right = sheet.width() - 1 - ink.right();
            const int top = ink.top(), bottom = sheet.height() - 1 - ink.bottom();
            EXPECT_LE(std::abs(left - right), 2) << "centred across";
            EXPECT_LE(std::abs(top - bottom), 2) << "centred down";
            EXPECT_LE(std::abs(std::min(left, top) - kMarginPixels), 2) << "as large as the margin allows";
            EXPECT_NEAR(double(ink.width()) / ink.height(), double(pages[i].width()) / pages[i].height(), 0.01);
            EXPECT_EQ(testing_support::pixelsOffThePage(sheet, pages[i], ink), 0);
        }
    }
};

TEST_F(BookCommand, MakesASheetOfEveryPageInTheListInItsOrder)
{
    const QImage wide = addPage(QStringLiteral("a wide.bmp"), framedPage(400, 200));
    const QImage tall = addPage(QStringLiteral("B tall.bmp"), framedPage(120, 300));
    const QImage square = addPage(QStringLiteral("c square.bmp"), framedPage(300, 300, true));
    const CommandOutcome r = run({QStringLiteral("--book"), book(), QStringLiteral("--paper"), QStringLiteral("a4")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringList{book()});
    expectSheets({wide, tall, square}, kA4);
}

TEST_F(BookCommand, PagesAskedForComeInTheOrderAsked)
{
    const QImage wide = addPage(QStringLiteral("a wide.bmp"), framedPage(400, 200));
    const QImage tall = addPage(QStringLiteral("b tall.bmp"), framedPage(120, 300));
    const QImage other = addPage(QStringLiteral("elsewhere.bmp"), framedPage(200, 260), folder());
    // A page of the list by its name with or without its extension, and a page file.
    const CommandOutcome r = run({QStringLiteral("--paper"), QStringLiteral("Letter"), QStringLiteral("--book"),
                                  QStringLiteral("book.pdf"), QStringLiteral("B TALL"), folder() + "/elsewhere.bmp",
                                  QStringLiteral("a wide.bmp"), QStringLiteral("b tall")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringList{book()}) << "the path as a whole";
    expectSheets({tall, other, wide, tall}, kLetter);
}

TEST_F(BookCommand, ThePaperIsTheSystemsUnlessAskedFor)
{
    addPage(QStringLiteral("a.bmp"), framedPage(100, 100));
    struct Case {
        const char* what;
        const char* papersize;
        QStringList options;
        QSize expected; // at 72 dpi
    };
    const Case cases[] = {
        {"the system's Letter", "letter", {}, {612, 792}},
        {"the system's A4", "a4", {}, {595, 842}},
        {"asked for A4 on a Letter system", "letter", {QStringLiteral("--paper=a4")}, {595, 842}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env;
        env.insert(QStringLiteral("PAPERSIZE"), QString::fromLatin1(c.papersize));
        const CommandOutcome r = run(QStringList{QStringLiteral("--book"), book()} + c.options, {}, env);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QList<QImage> sheets = testing_support::pdfSheets(book(), 72);
        ASSERT_EQ(sheets.size(), 1);
        EXPECT_LE(std::abs(sheets[0].width() - c.expected.width()) + std::abs(sheets[0].height() - c.expected.height()), 2)
            << sheets[0].width() << 'x' << sheets[0].height();
    }
}

// How sharp a drawn sheet is: its pixels that are none of the page's colours (blends)
// against the places where the nearest of those colours changes from one pixel to the
// next, rightwards or downwards (edges).
struct Sharpness {
    int blends = 0, edges = 0;
    std::set<QRgb> nearest; // the colours seen
};

Sharpness sharpness(const QImage& sheet, const std::vector<QRgb>& colours)
{
    const auto nearestOf = [&](QRgb p) {
        const auto distance = [p](QRgb c) {
            return std::abs(qRed(p) - qRed(c)) + std::abs(qGreen(p) - qGreen(c)) + std::abs(qBlue(p) - qBlue(c));
        };
        return *std::min_element(colours.begin(), colours.end(),
                                 [&](QRgb a, QRgb b) { return distance(a) < distance(b); });
    };
    Sharpness s;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const QRgb p = sheet.pixel(x, y) | 0xff000000, n = nearestOf(p);
            s.nearest.insert(n);
            s.blends += p != n;
            s.edges += (x + 1 < sheet.width() && nearestOf(sheet.pixel(x + 1, y)) != n)
                       + (y + 1 < sheet.height() && nearestOf(sheet.pixel(x, y + 1)) != n);
        }
    return s;
}

// Drawn by a printer of 600 or 300 dpi, an outline's edge is sharp to a device pixel.
TEST_F(BookCommand, LinesAreCrispAtPrintResolution)
{
    addPage(QStringLiteral("a black and white.bmp"), framedPage(700, 700));
    addPage(QStringLiteral("b coloured.bmp"), framedPage(700, 700, true));
    const CommandOutcome r = run({QStringLiteral("--book"), book(), QStringLiteral("--paper"), QStringLiteral("a4")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    struct Case {
        int sheet;
        int dpi; // a printer's
        std::vector<QRgb> colours;
    };
    const std::vector<QRgb> blackAndWhite = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const Case cases[] = {
        {1, 600, blackAndWhite},
        {1, 300, blackAndWhite},
        {2, 300, {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(254, 1, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sheet " + std::to_string(c.sheet) + " at " + std::to_string(c.dpi) + " dpi");
        // Where the cross meets, in the middle of the sheet, with all the colours around.
        const QPoint middle(int(210 / 25.4 * c.dpi / 2), int(297 / 25.4 * c.dpi / 2));
        const QImage region =
            testing_support::pdfSheetRegion(book(), c.sheet, c.dpi, QRect(middle - QPoint(60, 60), QSize(120, 120)));
        ASSERT_FALSE(region.isNull());
        const Sharpness s = sharpness(region, c.colours);
        EXPECT_EQ(s.nearest.size(), c.colours.size());
        EXPECT_GT(s.edges, 200) << "the cross is there";
        // A sharp edge blends at most the one pixel it passes through (two where edges
        // meet); one drawn smoothly blends three pixels or more across.
        EXPECT_LT(s.blends, 1.5 * s.edges);
    }
}

TEST_F(BookCommand, AFailureSaysWhyAndLeavesNoBookBehind)
{
    struct Case {
        const char* what;
        QStringList arguments;
        const char* inErr;
        std::function<void()> inChild;
    };
    const QString missingFolder = folder() + QStringLiteral("/no such folder/book.pdf");
    const Case cases[] = {
        {"a folder that is not there", {QStringLiteral("--book"), missingFolder}, "cannot write ", {}},
        {"a page that cannot be read", {QStringLiteral("--book"), book()}, "z broken.bmp: ", {}},
        {"a page that is nowhere", {QStringLiteral("--book"), book(), QStringLiteral("a"), QStringLiteral("cat")},
         "cat: no such page", {}},
        {"a paper it does not know", {QStringLiteral("--book"), book(), QStringLiteral("--paper"), QStringLiteral("a3")},
         "unknown paper \"a3\"", {}},
        {"a disk that fills up", {QStringLiteral("--book"), book(), QStringLiteral("a")}, "cannot write ",
         [] {
             ::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the program
             const rlimit small = {2000, 2000};
             ::setrlimit(RLIMIT_FSIZE, &small);
         }},
        {"--paper alone", {QStringLiteral("--paper"), QStringLiteral("a4"), QStringLiteral("a")}, "--paper goes with --book",
         {}},
        {"--book with --add-page", {QStringLiteral("--book"), book(), QStringLiteral("--add-page"), QStringLiteral("a")},
         "cannot go together", {}},
    };
    addPage(QStringLiteral("a.bmp"), framedPage(100, 100));
    testing_support::writeFile(dir / "Images" / "z broken.bmp", {'B', 'M', 'n', 'o', 't'});
    testing_support::writeFile(dir / "book.pdf", {'o', 'l', 'd'});
    const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandOutcome r = run(c.arguments, c.inChild);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.inErr))) << r.err.toStdString();
        EXPECT_EQ(readAll(book()), "old") << "the book there stays as it was";
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before)
            << "nothing half-written is left";
    }
    // With no pages at all.
    QDir(images()).removeRecursively();
    const CommandOutcome r = run({QStringLiteral("--book"), book()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("there are no pages"))) << r.err.toStdString();
    EXPECT_EQ(readAll(book()), "old");
}

// Permissions hold for a normal user only: CI runs this through tests/as_normal_user.sh.
TEST_F(BookCommand, AFolderItMayNotWriteIntoIsReported)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    addPage(QStringLiteral("a.bmp"), framedPage(100, 100));
    const QString locked = folder() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const CommandOutcome r = run({QStringLiteral("--book"), locked + QStringLiteral("/book.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write ") + locked + QStringLiteral("/book.pdf: Permission denied")))
        << r.err.toStdString();
    EXPECT_TRUE(QDir(locked).isEmpty());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
