// Pages on paper: where a page goes on a sheet, the picture that goes there, and
// which paper the system asks for.
#include "paper/paper_size.h"
#include "paper/print_job.h"
#include "paper/sheet.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>
#include <string>
#include <vector>

// Lets a failed comparison show the rectangle's numbers. GoogleTest finds it through the
// argument's namespace, which for Qt's types is the global one, so it cannot move into the unnamed
// namespace below.
inline void PrintTo(const QRect& r, std::ostream* os) { *os << '(' << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << ')'; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }

namespace {

// At 254 dpi a millimetre is ten pixels: the 10 mm margin is 100. A4 is 2100 x 2970.
constexpr int kDpi = 254;
const QRect kA4(0, 0, 2100, 2970);

TEST(PlaceOnSheet, FitsThePageInsideTheMarginAndThePrintableAreaCentred)
{
    struct Case {
        const char* what;
        QSize page;
        QRect printable;
        // An empty rectangle means that there is nothing to place.
        QRect expected;
    };
    // The square gets 2100 - 2 x 100 = 1900 each way and starts at (2970 - 1900) / 2 = 535. With
    // the foot unprintable, 100 to 2500 is left, so it starts at 100 + (2400 - 1900) / 2 = 350.
    // With the left unprintable, 300 to 2000 is left, so the side shrinks to 1700. In the last
    // case the printable strip ends at 90, before the margin does at 100.
    const Case cases[] = {
        {"a square page: as wide as the margins allow, in the middle", {700, 700}, kA4, {100, 535, 1900, 1900}},
        {"a landscape page", {700, 525}, kA4, {100, 772, 1900, 1425}},
        {"a tall narrow page: as high as the margins allow", {100, 300}, kA4, {588, 100, 923, 2770}},
        {"a tiny page grows as large as the others", {40, 30}, kA4, {100, 772, 1900, 1425}},
        {"a printer that cannot print the sheet's foot", {700, 700}, {0, 0, 2100, 2500}, {100, 350, 1900, 1900}},
        {"a printer whose printable area starts far in on the left", {700, 700}, {300, 0, 1800, 2970},
         {300, 635, 1700, 1700}},
        {"no page", {0, 0}, kA4, {}},
        {"nothing printable inside the margins", {700, 700}, {0, 0, 90, 2970}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paper::placeOnSheet(c.page, kA4, c.printable, kDpi), c.expected) << c.what;
}

// Pages drawn as text, one character a pixel.
const std::map<char, QRgb> kColours = {
    {'#', qRgb(0, 0, 0)}, {'.', qRgb(255, 255, 255)}, {'r', qRgb(254, 1, 1)}, {'g', qRgb(1, 254, 0)},
    {'1', qRgb(1, 1, 1)}, {'_', qRgba(0, 0, 0, 0)},
};

// The first row sets the width, so there must be one. A shorter row or a character without a
// colour throws from at(); the end of a longer row is ignored.
QImage drawn(const std::vector<std::string>& rows)
{
    // Needs an alpha channel, or '_' would turn into plain black.
    QImage image(int(rows[0].size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, kColours.at(rows[std::size_t(y)][std::size_t(x)]));
    return image;
}

// The way back from drawn, for comparing pictures as text. A colour outside the table becomes '?',
// and so does a transparent pixel, since '_' is passed over: a picture for paper should have none.
std::vector<std::string> described(const QImage& picture)
{
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            char c = '?';
            for (const auto& [name, colour] : kColours)
                if (colour == p && name != '_')
                    c = name;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(SheetPicture, BlackAndWhitePagesGoAtOneBitAndColourPagesAt24Bits)
{
    struct Case {
        const char* what;
        std::vector<std::string> page;
        // Expected format: one bit if true, otherwise 24-bit colour.
        bool oneBit;
    };
    const Case cases[] = {
        {"black outlines on white", {"#.#", ".#."}, true},
        {"transparent background is white paper", {"#_#", "_#_"}, true},
        {"a coloured area", {"#r#", ".#."}, false},
        {"almost black is a colour", {"#1#", ".#."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size asked for is the page's own, so nothing is scaled and pixels can be compared
        // one to one.
        const QImage picture = paper::sheetPicture(drawn(c.page), {3, 2});
        EXPECT_EQ(picture.format(), c.oneBit ? QImage::Format_Mono : QImage::Format_RGB32);
        if (c.oneBit) { // the colour table PDF writing keeps at one bit
            EXPECT_EQ(picture.colorTable(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        }
        // The middle of the top row is where the cases differ. A transparent pixel there has to
        // come out white.
        EXPECT_EQ(described(picture)[0][1], c.page[0][1] == '_' ? '.' : c.page[0][1]);
    }
}

TEST(SheetPicture, EachPixelTakesOnePagePixelNeverABlend)
{
    // Four pixels become ten across, while the height stays. Picture pixel 2 lies at 2 / 2.5 =
    // 0.8, still page pixel 0, and 3 at 1.2, page pixel 1; 7 gives 2.8 and 8 gives 3.2. Hence
    // three black, five white and two red.
    const QImage page = drawn({
        "#..r",
        "#..r",
        "####",
    });
    // Scaled by 2.5, each page pixel becomes two or three whole picture pixels of its
    // colour (a picture pixel takes the page pixel under its top-left corner).
    EXPECT_EQ(described(paper::sheetPicture(page, {10, 3})), (std::vector<std::string>{
                                                                 "###.....rr",
                                                                 "###.....rr",
                                                                 "##########",
                                                             }));
}

TEST(PlacePage, GoesAtTheResolutionOfItsKindOnItsGridCentredOnTheSheet)
{
    const QImage lineArt = drawn({"#.", ".#"}), colour = drawn({"#r", ".#"});
    struct Case {
        const char* what;
        // A reference to one of the two pictures above, not a copy: the format check below tells
        // them apart by address.
        const QImage& page;
        int deviceDpi;
        double marginsMm; // the printer's own, all round
        // Device resolution over picture resolution: 1200 / 600 = 2 for black and white, 1200 /
        // 300 = 4 for colour, and 1 where the device is no finer than the picture.
        int devicePixelsPerPicturePixel;
    };
    const Case cases[] = {
        {"black and white on a 1200 dpi device: at 600 dpi", lineArt, 1200, 0, 2},
        {"colour on a 1200 dpi device: at 300 dpi", colour, 1200, 0, 4},
        {"black and white at 600 dpi, a printer with margins of its own", lineArt, 600, 4.5, 1},
        {"colour on a 150 dpi device: at the device's resolution", colour, 150, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(c.marginsMm, c.marginsMm, c.marginsMm, c.marginsMm), QPageLayout::Millimeter);
        const paper::PlacedPage placed = paper::placePage(c.page, layout, c.deviceDpi);
        const int f = c.devicePixelsPerPicturePixel;
        EXPECT_EQ(placed.picture.format(), &c.page == &lineArt ? QImage::Format_Mono : QImage::Format_RGB32);
        // The target is an exact multiple of the picture, so each picture pixel covers f by f
        // device pixels and none comes out wider than its neighbour.
        EXPECT_EQ(placed.target.size(), QSizeF(placed.picture.size() * f));
        // From the sheet's corner the picture starts on its own grid, in the middle.
        const QPointF corner = placed.target.topLeft() + layout.paintRectPixels(c.deviceDpi).topLeft();
        // The target is measured from the printable area, so its offset was added to get the
        // distance from the sheet's corner. That distance must be a whole number of picture
        // pixels.
        EXPECT_EQ(std::fmod(corner.x(), f), 0);
        EXPECT_EQ(std::fmod(corner.y(), f), 0);
        const QPointF middle = corner + QPointF(placed.target.width(), placed.target.height()) / 2;
        // Keeping to the grid can shift the picture off the exact middle; the allowance is two
        // picture pixels, across and down taken together.
        EXPECT_LE((middle - QRectF(layout.fullRectPixels(c.deviceDpi)).center()).manhattanLength(), 2 * f);
    }
}

// A failure to print says so, with the file that could not be written.
TEST(PrintPicture, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    // The folder does not exist, so the file cannot be created even by root, whom file permissions
    // would not stop.
    const QString missing = dir.filePath(QStringLiteral("no such folder/page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(missing);
    const QImage page = drawn({"#.", ".#"});
    try {
        paper::printPicture(printer, page);
        ADD_FAILURE() << "no failure raised";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot print: the file " + missing.toStdString() + " cannot be written");
    }
    // The same printer is used again: a failed print must not spoil the next one.
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    paper::printPicture(printer, page);
    QFile printed(dir.filePath(QStringLiteral("page.pdf")));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

// ---------------------------------------------------------------- paper

class SystemPaper : public ::testing::Test {
protected:
    // The tests change variables of the whole process, so the values from outside are kept here
    // and put back in TearDown, which also runs after a failed ASSERT.
    void SetUp() override
    {
        savedSize_ = qgetenv("PAPERSIZE");
        savedConf_ = qgetenv("PAPERCONF");
    }
    void TearDown() override
    {
        restore("PAPERSIZE", savedSize_);
        restore("PAPERCONF", savedConf_);
    }
    static void restore(const char* name, const QByteArray& value)
    {
        // Null stands for a variable that was not set, which is different from one set to nothing.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    QByteArray savedSize_, savedConf_;
};

TEST_F(SystemPaper, FollowsPapersizeThenThePaperFileAndPassesOverOtherPapers)
{
    QTemporaryFile conf;
    ASSERT_TRUE(conf.open());
    // A comment line, an empty line, then a name with blanks before it and a comment after it: the
    // reader has to get through all of these to find Letter.
    conf.write("# the paper of this machine\n\n  Letter  # as the paper library writes it\n");
    // Closing writes the text out; the file itself stays until the object goes, so its name can be
    // handed on.
    conf.close();
    QTemporaryFile otherConf;
    ASSERT_TRUE(otherConf.open());
    otherConf.write("legal\n");
    otherConf.close();
    struct Case {
        const char* what;
        const char* papersize; // null: unset
        // A null string leaves $PAPERCONF unset.
        QString paperconf;
        QPageSize::PageSizeId expected;
    };
    // In the first case the variable says A4 and the file says Letter, so the result shows which
    // comes first. The later cases take the sources away one by one, down to the locale.
    const Case cases[] = {
        {"$PAPERSIZE says a4", "a4", conf.fileName(), QPageSize::A4},
        {"$PAPERSIZE says LETTER", "LETTER", QString(), QPageSize::Letter},
        {"the file $PAPERCONF names, with comments", nullptr, conf.fileName(), QPageSize::Letter},
        {"an unknown $PAPERSIZE is passed over", "legal", conf.fileName(), QPageSize::Letter},
        {"so is an unknown paper in the file, down to A4 (the C locale's paper)", nullptr, otherConf.fileName(),
         QPageSize::A4},
    };
    // Copied into a string because the next setlocale call may overwrite the text returned.
    const std::string locale = std::setlocale(LC_PAPER, nullptr);
    // Fixes the last resort, so that the result does not hang on the machine's locale. The ASSERTs
    // come before this line, as one failing after it would leave the locale changed.
    std::setlocale(LC_PAPER, "C");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore("PAPERSIZE", c.papersize ? QByteArray(c.papersize) : QByteArray());
        restore("PAPERCONF", c.paperconf.isNull() ? QByteArray() : c.paperconf.toLocal8Bit());
        EXPECT_EQ(paper::systemPaper(), c.expected);
    }
    std::setlocale(LC_PAPER, locale.c_str());
}

TEST(PaperNamed, KnowsA4AndLetterInAnyCase)
{
    // Case does not matter, but the rest must match exactly: a trailing blank makes the name
    // unknown.
    const std::pair<const char*, bool> names[] = {{"a4", true}, {"A4", true}, {"Letter", true}, {"a5", false},
                                                  {"", false},  {"letter ", false}};
    for (const auto& [name, known] : names) {
        // A0 is not a paper any of these names can give, so it shows whether the variable was
        // written: an unknown name must leave it as it was.
        QPageSize::PageSizeId paper = QPageSize::A0;
        EXPECT_EQ(paper::paperNamed(QString::fromLatin1(name), paper), known) << name;
        EXPECT_EQ(paper != QPageSize::A0, known) << name;
    }
}

} // namespace
