// Pictures become colouring pages: every area of a known drawing, however spoilt the
// picture, must come out as one clean area that a single click fills.
#include "import/importer.h"
#include "import/helper/page_making.h"
#include "lineart/line_art.h"
#include "raster/bmp_codec.h"
#include "raster/error.h"
#include "raster/fill.h"
#include "support/bytes.h"
#include "support/ink_checks.h"
#include "support/ink_drawings.h"
#include "support/line_drawing.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSvgGenerator>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// GoogleTest finds a PrintTo function by argument-dependent lookup, so it stands in the global
// namespace where Qt declares its string list; in the unnamed namespace below it could be missed.
// A failed comparison then prints the list as [a, b].
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace {

using testing_support::Spoiling;

// The ASSERT macros return from this helper alone: the test that called it goes on, with the
// failure recorded.
void expectOnlyBlackAndWhite(const raster::Bitmap& page)
{
    ASSERT_EQ(page.format().bitsPerPixel, 1);
    // The whole table is compared, so its length and order count too: index 0 must be black and
    // index 1 white.
    ASSERT_EQ(page.format().colorTable, (std::vector<raster::TColor>{raster::kBlack, raster::kWhite}));
}

// Fills every area of the drawing from one point inside it and checks what the
// child would see: the whole area coloured, nothing beyond its outline, no rim or
// pocket left white, no speck in it, and the solid spot still black.
void expectCleanAreas(raster::Bitmap page, double lineWidth)
{
    const auto& drawing = testing_support::testDrawing();
    // The areas are about to be painted in colours that a table of black and white cannot hold.
    page.convertTo24Bits();
    const QSize size(page.width(), page.height());
    // Line widths are given in the drawing's units and the masks are measured in page pixels. With
    // a drawing 1000 units wide, a line of 4 on a page of 700 pixels is 2.8 pixels wide.
    const double line = lineWidth * page.width() / testing_support::Drawing::kWidth;
    // Reads one byte for each pixel, so it fits only masks of 8 bits per pixel that are at least
    // as large as the page; nothing here checks the coordinates.
    auto at = [](const QImage& mask, int x, int y) { return mask.constScanLine(y)[x] != 0; };

    // Kept until every area has been filled; the last white pixels are looked for in a second pass
    // over them.
    std::vector<QImage> insides;
    for (std::size_t i = 0; i < drawing.regions.size(); ++i) {
        const auto& region = drawing.regions[i];
        SCOPED_TRACE(region.name.toStdString());
        // The part that paint must reach. Half the line covers the area's edge, and 2 more pixels
        // allow for a line that came out a little thicker or shifted: for a line of 2.8 pixels the
        // core begins 3.4 pixels inside the outline.
        QImage core = testing_support::areaMask(region.area, size, -(line / 2 + 2));
        {
            // The braces end the painter before the mask is read. The path is mapped to page
            // pixels rather than the painter being scaled, so the pen width stays in pixels;
            // painting in black sets the mask to 0 there, which takes the open lines and 3 pixels
            // on either side of them out of the core.
            QPainter lines(&core); // the cup stands in the frame's area without bounding it
            lines.setPen(QPen(Qt::black, line + 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            lines.drawPath(QTransform::fromScale(size.width() / 1000.0, size.width() / 1000.0).map(drawing.openLines));
        }
        // The same margin outwards: paint may run under the line and 2 pixels beyond it, and any
        // painted pixel outside this mask counts as a leak.
        const QImage allowed = testing_support::areaMask(region.area, size, line / 2 + 2);
        // Dust that lands on a line may stay on it as a bump; away from lines nothing.
        const QImage deep = testing_support::areaMask(region.area, size, -(line / 2 + 6));
        // The seed is the first white core pixel from the top left, and stays -1 when there is
        // none.
        int seedX = -1, seedY = -1, coreSize = 0, specks = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (at(core, x, y)) {
                    ++coreSize;
                    // A core pixel that is not white counts as a speck only if it also lies in the
                    // deeper mask, 4 pixels further in. Nearer to the line it is let pass here,
                    // but it still counts in coreSize and so uses up some of the one percent that
                    // the fill may miss.
                    if (page.pixel(x, y) != raster::kWhite)
                        specks += at(deep, x, y);
                    else if (seedX < 0)
                        seedX = x, seedY = y;
                }
        // Stops before a fill would start at (-1, -1). It also catches two areas that have run
        // together: the fill of the first leaves no white in the second to start from.
        ASSERT_GE(seedX, 0) << "the area has no white pixel";
        EXPECT_EQ(specks, 0) << "ink inside the area";
        // The last component differs from area to area, 1 for the first, 2 for the second, so the
        // counts below see the paint of this fill alone and not that of earlier ones. It is one
        // byte, which keeps up to 255 areas apart.
        const raster::TColor mark = raster::rgb(200, 10, std::uint8_t(i + 1));
        raster::surfaceFill(page, seedX, seedY, raster::kWhite, mark);
        int covered = 0, leaked = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (page.pixel(x, y) == mark) {
                    covered += at(core, x, y);
                    leaked += !at(allowed, x, y);
                }
        // Integer division rounds the limit down: a core of 150 pixels needs 148 painted. The
        // missing percent is room for bumps of ink near the lines.
        EXPECT_GE(covered, coreSize * 99 / 100) << "one click fills the whole area";
        EXPECT_EQ(leaked, 0) << "paint went past the outline";
        // This mask reaches to 1 pixel from the outline, much nearer than the core, so it shows
        // slivers of white between paint and line that the core check cannot see.
        insides.push_back(testing_support::areaMask(region.area, size, -1));
    }
    for (std::size_t i = 0; i < insides.size(); ++i) {
        SCOPED_TRACE(drawing.regions[i].name.toStdString());
        int rim = 0;
        // Ink and paint of whichever colour both pass here; only pixels that are still white are
        // counted, since no fill reached them.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                rim += at(insides[i], x, y) && page.pixel(x, y) == raster::kWhite;
        EXPECT_LE(rim, 3) << "white left inside an area after filling it";
    }
    // Drawn in by 2 pixels, so that a slightly moved edge of the spot does not count, while a
    // hollowed or painted inside does.
    const QImage spot = testing_support::areaMask(drawing.solidInk, size, -2);
    int spotSize = 0, spotBlack = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (at(spot, x, y)) {
                ++spotSize;
                spotBlack += page.pixel(x, y) == raster::kBlack;
            }
    EXPECT_EQ(spotBlack, spotSize) << "a solid black area stays black";
}

// The line width in `how` is used twice: to draw the spoilt picture, and again to set the margins
// with which its page is checked.
struct Case {
    const char* name;
    Spoiling how;
};

TEST(ImportedPages, EveryAreaOfASpoiltDrawingIsOneCleanArea)
{
    const QColor tinted(235, 225, 200);
    const Case cases[] = {
        {"clean anti-aliased lines", {.width = 1000, .lineWidth = 4}},
        {"hair lines on a large picture", {.width = 2400, .lineWidth = 0.5}},
        {"a small picture grown to the page", {.width = 300, .lineWidth = 5}},
        {"a scan: tinted paper, shadow, noise, dust, JPEG",
         {.width = 1600, .lineWidth = 3, .paper = tinted, .shadow = 0.6, .noise = 14, .jpegQuality = 60, .dust = 300}},
        {"dust on clean paper", {.width = 1600, .lineWidth = 3, .dust = 300}},
        {"gaps of 0.8 % of the width", {.width = 1000, .lineWidth = 4, .gapWidth = 8}},
        {"gaps, scaled, noise and JPEG",
         {.width = 1400, .lineWidth = 3, .gapWidth = 7, .scaledWidth = 900, .noise = 8, .jpegQuality = 50}},
        {"a colour picture", {.width = 1000, .lineWidth = 4, .colours = true, .jpegQuality = 80}},
        {"a colour picture on tinted paper, thin lines",
         {.width = 1200, .lineWidth = 1.5, .colours = true, .paper = tinted, .noise = 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = testing_support::spoiltPicture(c.how);
        const raster::Bitmap page = importer::colouringPage(picture);
        const lineart::Size fit = lineart::fittedSize(picture.width(), picture.height());
        ASSERT_EQ(page.width(), fit.width);
        // The size is checked against the project's own fitting rule and then against the plain
        // number 700, so a change in that rule shows up here as well. The picture 300 pixels wide
        // must grow to it just as the one of 2400 must shrink.
        ASSERT_EQ(page.height(), fit.height);
        ASSERT_EQ(std::max(page.width(), page.height()), 700);
        expectOnlyBlackAndWhite(page);
        // The margins follow the line width of the case. For the hair lines, 0.5 of 1000 units is
        // 0.35 pixels on the page, so the core begins about 2.2 pixels inside the outline and the
        // fixed 2 pixels make up nearly all of it.
        expectCleanAreas(page, c.how.lineWidth);
    }
}

TEST(ImportedPages, GapsOfAboutOnePercentCloseAndWiderOnesStayOpen)
{
    // Gaps cut into the frame, the ring and the square: up to about 1 % of the longer
    // side they are slips of the pen; at 4 % an opening the drawing meant, through
    // which the frame's area and the outside meet.
    const struct {
        // On a page 700 pixels wide, 10 units are 7 pixels and must be closed, while 20 units are
        // 14 pixels and must stay open. The limit therefore has to lie between these two; the rows
        // at 6 and 40 show that it holds further away from it.
        double gapWidth; // of the picture's 1000 units
        bool open;
    } cases[] = {{6, false}, {10, false}, {20, true}, {40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gapWidth);
        const QImage picture = testing_support::spoiltPicture({.width = 1000, .lineWidth = 4, .gapWidth = c.gapWidth});
        raster::Bitmap page = importer::colouringPage(picture);
        const raster::TColor mark = raster::rgb(9, 9, 200);
        raster::surfaceFill(page, 2, 2, raster::kWhite, mark); // outside the frame
        EXPECT_EQ(page.pixel(100, 100) == mark, c.open);       // inside it
    }
}

TEST(ImportedPages, BlackAndWhiteDrawingsKeepTheirBlackAndOnlySilhouettesAreOutlined)
{
    for (const testing_support::InkDrawing& drawing : testing_support::inkDrawings())
        for (const testing_support::Rendering rendering : testing_support::kRenderings) {
            SCOPED_TRACE(drawing.name.toStdString() + ", " + testing_support::renderingName(rendering));
            const testing_support::InkPicture picture = testing_support::inkPicture(drawing, rendering);
            const raster::Bitmap page = importer::colouringPage(picture.image);
            // Qt applies the left factor of a product first: drawing to picture, then picture to
            // page. The two directions have their own scale because the page's size is in whole
            // pixels: a picture of 300 x 200 becomes 700 x 467, which is 2.333 across but 2.335
            // down.
            const QTransform toPage = picture.toPicture * QTransform::fromScale(double(page.width()) / picture.image.width(),
                                                                                 double(page.height()) / picture.image.height());
            testing_support::expectInkDrawingKept(drawing, toPage, page);
        }
}

// ------------------------------------------------------------------ files

// A GIF picture's headers for that size, with one scrap of picture data.
QByteArray gifHeader(int width, int height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // GIF stores its numbers with the low byte first, while QDataStream writes the high byte first
    // unless told otherwise. Sizes are 16 bits wide, so neither side may exceed 65535.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("GIF89a", 6);
    out << quint16(width) << quint16(height) << quint8(0x80) << quint8(0) << quint8(0); // two colours
    out << quint8(0) << quint8(0) << quint8(0) << quint8(255) << quint8(255) << quint8(255);
    out << quint8(',') << quint16(0) << quint16(0) << quint16(width) << quint16(height) << quint8(0);
    // The length is given because the bytes hold a zero, at which a count made as for a C string
    // would stop.
    out.writeRawData("\x02\x02\x4c\x01\x00;", 6);
    return bytes;
}

// Source files go into the temporary folder itself and pages into its subfolder, so written()
// lists only what an import made or a test planted there. GoogleTest builds a new fixture for each
// test, so tests can use the same names, such as cat.png, without meeting.
class ImportFiles : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // The name must be relative: joining an absolute path with the filesystem operator would drop
    // the temporary folder and point outside it.
    QString in(const QString& name) const { return QString::fromStdString((dir.path() / name.toStdString()).string()); }
    QString pages() const { return in(QStringLiteral("pages")); }
    void SetUp() override { QDir().mkpath(pages()); }

    // Opening for writing empties a file that already exists, so a name can be used again with
    // other content. The checks in these helpers are EXPECT because the ASSERT macros cannot be
    // used in a function that returns a value. A subfolder in the name must exist already.
    QString writeText(const QString& name, const QByteArray& bytes) const
    {
        QFile f(in(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QString writeImage(const QString& name, const char* format) const
    {
        QImage image = testing_support::spoiltPicture({.width = 1000, .lineWidth = 4});
        if (QByteArray(format) == "PNG") { // lines on a transparent background
            // The darkness of each pixel moves into its alpha and the colour becomes black
            // throughout: grey 0 gives alpha 255, grey 200 gives 55, white gives 0. A reader that
            // dropped the alpha would see one black sheet, so the tests also cover laying the
            // picture on white.
            image = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgba(0, 0, 0, 255 - qGray(image.pixel(x, y))));
        }
        EXPECT_TRUE(image.save(in(name), format)) << format;
        return in(name);
    }
    QString writeSvg(const QString& name) const
    {
        QSvgGenerator svg;
        svg.setFileName(in(name));
        svg.setSize(QSize(1000, 750));
        svg.setViewBox(QRect(0, 0, 1000, 750));
        // Declared after the generator and so destroyed before it: the painter finishes the
        // drawing while its device still exists, and the file is complete when the caller gets its
        // path.
        QPainter p(&svg);
        testing_support::paintDrawing(p, {.lineWidth = 4});
        return in(name);
    }
    QString writePdf(const QString& name, int pageCount) const
    {
        // The page number is ignored, so each page carries the same drawing and can be checked in
        // the same way.
        EXPECT_TRUE(testing_support::writePdf(in(name), QSizeF(1000, 750), pageCount, [](QPainter& p, int) {
            testing_support::paintDrawing(p, {.lineWidth = 4});
        }));
        return in(name);
    }
    // A PDF whose pages only a password opens: the standard security handler with a
    // user password that is not empty.
    QString writeEncryptedPdf(const QString& name) const
    {
        const QString path = writePdf(name, 1);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The last trailer is the one sought, and the position is just past the opening of its
        // dictionary. The new entries land behind the objects and the cross-reference table, so
        // the offsets stored in the file still hold.
        const qsizetype trailer = bytes.indexOf("<<", bytes.lastIndexOf("trailer")) + 2;
        bytes.insert(trailer, " /Encrypt << /Filter /Standard /V 1 /R 2 /O <" + QByteArray(64, '1') + "> /U <"
                                  + QByteArray(64, '2') + "> /P -4 >> /ID [<" + QByteArray(32, '3') + "> <"
                                  + QByteArray(32, '3') + ">] ");
        // The whole file is written again from its start. It has only grown, so no old bytes are
        // left over at the end.
        file.seek(0);
        file.write(bytes);
        return path;
    }
    // Page `page` (from 1) of a PDF loses its width: Poppler reads it, but it has no size.
    void breakPdfPage(const QString& pdf, int page) const
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const QByteArray box = "/MediaBox [0 0 1000";
        // Starting at -1 makes the first search begin at 0, and each later one begins just past
        // the previous hit: for page 2 the loop stops at the second box in the file. The text
        // sought fits only pages 1000 units wide, as writePdf makes them, and `page` must not
        // exceed their number.
        qsizetype at = -1;
        for (int i = 0; i < page; ++i)
            at = bytes.indexOf(box, at + 1);
        ASSERT_GE(at, 0);
        bytes.replace(at, box.size(), "/MediaBox [0 0 0000"); // same length: the offsets hold
        file.seek(0);
        file.write(bytes);
    }
    QString fifo(const QString& name) const
    {
        // Nobody ever opens the other end for writing, so a plain blocking open for reading would
        // wait for good.
        EXPECT_EQ(::mkfifo(QFile::encodeName(in(name)).constData(), 0600), 0);
        return in(name);
    }
    QString link(const QString& name, const QString& target) const
    {
        // The parameters are swapped here: Qt takes the target first and the link's name second.
        // The target need not exist.
        EXPECT_TRUE(QFile::link(target, in(name)));
        return in(name);
    }
    // Everything in the pages folder, hidden files included.
    QStringList written() const
    {
        // Sorted by name, so expected lists must be in that order and not in the order of import.
        // The System flag brings in pipes and dangling links too; folders are left out and need a
        // check of their own.
        return QDir(pages()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

TEST_F(ImportFiles, EveryReadableKindBecomesAPageWithTheDrawingsAreas)
{
    const QStringList files = {
        writeImage(QStringLiteral("drawing.png"), "PNG"),   writeImage(QStringLiteral("photo.jpg"), "JPEG"),
        writeImage(QStringLiteral("old.bmp"), "BMP"),
        writeImage(QStringLiteral("web.webp"), "WEBP"),     writeImage(QStringLiteral("scan.tiff"), "TIFF"),
        writeSvg(QStringLiteral("vector.svg")),             writePdf(QStringLiteral("book.pdf"), 2),
    };
    const importer::Outcome outcome = importer::importFiles(files, pages());
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    // Seven files give eight pages, as the PDF has two. The list is in the order of names while
    // the outcome reports its pages as they were made, so the outcome is compared by its length
    // only.
    const QStringList expected = {QStringLiteral("book page 1.bmp"),
                                  QStringLiteral("book page 2.bmp"), QStringLiteral("drawing.bmp"),
                                  QStringLiteral("old.bmp"),         QStringLiteral("photo.bmp"),
                                  QStringLiteral("scan.bmp"),        QStringLiteral("vector.bmp"),
                                  QStringLiteral("web.bmp")};
    ASSERT_EQ(written(), expected);
    ASSERT_EQ(outcome.written.size(), expected.size());
    for (const QString& path : outcome.written) {
        SCOPED_TRACE(path.toStdString());
        const raster::Bitmap page = raster::readBmpFile(path.toStdString());
        // The sources are 1000 x 750, and the longer side becomes 700: 750 x 0.7 = 525.
        EXPECT_EQ(page.width(), 700);
        EXPECT_EQ(page.height(), 525);
        expectOnlyBlackAndWhite(page);
        expectCleanAreas(page, 4);
    }
}

TEST_F(ImportFiles, TakenNamesGetANumberAndNothingIsOverwritten)
{
    const QString picture = writeImage(QStringLiteral("cat.png"), "PNG");
    writeText(QStringLiteral("pages/cat.bmp"), "mine");
    writeText(QStringLiteral("pages/cat 3.bmp"), "mine too");
    const QString hidden = writeImage(QStringLiteral(".secret.png"), "PNG");
    // A shipped page of that name would be hidden by the new one: taken as well.
    const QString shipped = in(QStringLiteral("shipped"));
    QDir().mkpath(shipped);
    writeText(QStringLiteral("shipped/dog.bmp"), "shipped");
    const QString dog = writeImage(QStringLiteral("dog.png"), "PNG");
    // A dangling link holds its name, and the page is never written through it.
    const QString bird = writeImage(QStringLiteral("bird.png"), "PNG");
    const QString nowhere = in(QStringLiteral("nowhere.bmp"));
    ASSERT_TRUE(QFile::link(nowhere, pages() + QStringLiteral("/bird.bmp")));
    // A name is a name, "%1" included.
    const QString sale = writePdf(QStringLiteral("sale%1.pdf"), 1);

    // The last argument lists the folders whose names count as taken. The first cat finds cat.bmp
    // there and becomes cat 2; the second must pass over 2 and 3 and becomes cat 4. The dog is
    // taken in the shipped folder alone. A PDF of one page gets no page number in its name, and
    // giving it twice shows that names made in the same import count too.
    const importer::Outcome outcome =
        importer::importFiles({picture, picture, hidden, dog, bird, sale, sale}, pages(), {shipped, pages()});
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    const QStringList names = {QStringLiteral("cat 2.bmp"),  QStringLiteral("cat 4.bmp"),    QStringLiteral("secret.bmp"),
                               QStringLiteral("dog 2.bmp"),  QStringLiteral("bird 2.bmp"),   QStringLiteral("sale%1.bmp"),
                               QStringLiteral("sale%1 2.bmp")};
    QStringList paths;
    for (const QString& name : names)
        paths << pages() + u'/' + name;
    EXPECT_EQ(outcome.written, paths);
    EXPECT_EQ(testing_support::readFile((dir.path() / "pages/cat.bmp")), testing_support::Bytes({'m', 'i', 'n', 'e'}));
    EXPECT_EQ(testing_support::readFile((dir.path() / "pages/cat 3.bmp")).size(), 8u);
    // The link must still be the link that was planted, and the existence check after it follows
    // the path to show that no file appeared at its target.
    EXPECT_EQ(QFileInfo(pages() + QStringLiteral("/bird.bmp")).symLinkTarget(), nowhere);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST_F(ImportFiles, AFileThatCannotBeReadIsNamedWithItsReasonAndTheOthersStillCome)
{
    const QString good = writeImage(QStringLiteral("good.png"), "PNG");
    struct Bad {
        QString path;
        const char* reason;
    };
    // Each reason need only be contained in the message, not be the whole of it. The cut PNG is
    // given its length of 16 bytes because it holds zeros: 8 of signature, 4 of chunk length and 4
    // of chunk name.
    const Bad bad[] = {
        {in(QStringLiteral("missing.png")), "No such file or directory"},
        {writeText(QStringLiteral("notes.txt"), "just some words\n"), "not a picture this program can read"},
        {writeText(QStringLiteral("broken.pdf"), "%PDF-1.4\nnothing else"), "not a PDF file that can be read"},
        {writeText(QStringLiteral("broken.svg"), "<svg"), "not an SVG picture that can be read"},
        {writeText(QStringLiteral("cut.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         "the picture is damaged or cut short and cannot be read"},
        {writeEncryptedPdf(QStringLiteral("locked.pdf")), "the PDF file is protected by a password"},
        // Its header alone: refused before anything is decoded.
        {writeText(QStringLiteral("huge.gif"), gifHeader(40000, 40000)),
         "the picture is too large to make into a page (40000 × 40000 pixels)"},
        {QString::fromStdString(dir.path().string()), "it is a folder"},
        // Refused before they are opened: reading either would never end.
        {fifo(QStringLiteral("pipe.png")), "it is not a file with a picture in it"},
        {link(QStringLiteral("endless.jpg"), QStringLiteral("/dev/zero")), "it is not a file with a picture in it"},
    };
    QStringList files;
    for (const Bad& b : bad)
        files << b.path;
    // The good picture stands in the middle, with failing files before and after it, so both
    // stopping at the first failure and losing what was already made would show.
    files.insert(3, good);
    const importer::Outcome outcome = importer::importFiles(files, pages());
    EXPECT_EQ(outcome.written, QStringList{pages() + QStringLiteral("/good.bmp")});
    // Failures come in the order of the files, with the good one leaving no gap, so entry i
    // belongs to bad[i]. The size has to be right before the loop can index both.
    ASSERT_EQ(outcome.failures.size(), qsizetype(std::size(bad)));
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_TRUE(outcome.failures[qsizetype(i)].startsWith(bad[i].path + QStringLiteral(": ")))
            << outcome.failures[qsizetype(i)].toStdString();
        EXPECT_TRUE(outcome.failures[qsizetype(i)].contains(QString::fromUtf8(bad[i].reason)))
            << outcome.failures[qsizetype(i)].toStdString();
    }
    EXPECT_EQ(written(), QStringList{QStringLiteral("good.bmp")});
}

TEST_F(ImportFiles, APdfPageThatCannotBeDrawnIsNamedAndTheOtherPagesStillCome)
{
    const QString book = writePdf(QStringLiteral("book.pdf"), 3);
    breakPdfPage(book, 2);
    const importer::Outcome outcome = importer::importFiles({book}, pages());
    EXPECT_EQ(outcome.written, (QStringList{pages() + QStringLiteral("/book page 1.bmp"),
                                            pages() + QStringLiteral("/book page 3.bmp")}));
    // The pages that follow keep their own numbers: the third stays page 3 and does not move up to
    // fill the gap.
    EXPECT_EQ(outcome.failures, QStringList{book + QStringLiteral(": page 2 of the PDF file has no size")});
    EXPECT_EQ(written(), (QStringList{QStringLiteral("book page 1.bmp"), QStringLiteral("book page 3.bmp")}));
}

// Each way a picture larger than the page is read: PNG a row at a time (grey, with
// transparency, with a palette), JPEG shrunk by its decoder, the others read whole and
// shrunk a band at a time. The page must be as good as from a picture of page size.
TEST_F(ImportFiles, LargePicturesAreReadAtThePagesSizeAndKeepEveryArea)
{
    const QImage drawing = testing_support::spoiltPicture({.width = 3000, .lineWidth = 4});
    QImage onClear = drawing.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < onClear.height(); ++y) {
        // ARGB32 keeps one QRgb per pixel, so a row can be changed in place; this spares a
        // setPixel call for each of several million pixels.
        QRgb* row = reinterpret_cast<QRgb*>(onClear.scanLine(y));
        for (int x = 0; x < onClear.width(); ++x)
            row[x] = qRgba(0, 0, 0, 255 - qGray(row[x]));
    }
    // The threshold mode gives each pixel its nearest palette colour. A diffusing dither would
    // scatter dots over the areas, and the check would then count them as ink.
    const struct {
        const char* name;
        QImage picture;
        const char* format;
    } cases[] = {
        {"grey.png", drawing.convertToFormat(QImage::Format_Grayscale8), "PNG"},
        {"clear.png", onClear, "PNG"},
        {"palette.png", drawing.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither), "PNG"},
        {"colour.png", drawing.convertToFormat(QImage::Format_RGB888), "PNG"},
        {"photo.jpg", drawing, "JPEG"},
        {"grey.bmp", drawing.convertToFormat(QImage::Format_Grayscale8), "BMP"},
        {"scan.tiff", drawing, "TIFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = in(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.picture.save(path, c.format));
        // The pages folder is not emptied between cases, and grey.png and grey.bmp ask for the
        // same page name, so the page is read from the path reported and not from one worked out
        // here.
        const importer::Outcome outcome = importer::importFiles({path}, pages());
        ASSERT_EQ(outcome.written.size(), 1) << outcome.failures.join(u'\n').toStdString();
        const raster::Bitmap page = raster::readBmpFile(outcome.written[0].toStdString());
        EXPECT_EQ(page.width(), 700);
        EXPECT_EQ(page.height(), 525);
        expectCleanAreas(page, 4);
    }
}

// A drawing's size may be any number: a fraction of a pixel, or far more pixels than
// an int counts. Its page keeps its proportions.
TEST_F(ImportFiles, DrawingsOfAnySizeBecomePagesOfTheirProportions)
{
    // The longer side becomes 700 and the other is rounded: 0.2 / 0.3 x 700 = 466.7 gives 467.
    // Where it would round to nothing it is held at 1: 0.001 / 100 x 700 is 0.007 of a pixel.
    const struct {
        const char* viewBox;
        int width, height;
    } cases[] = {
        {"0 0 1000 750", 700, 525}, {"0 0 0.3 0.2", 700, 467}, {"0 0 0.001 0.002", 350, 700},
        {"0 0 100 0.001", 700, 1},  {"0 0 2e9 1", 700, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewBox);
        // With no width or height on the root element, the proportions can come only from the
        // viewBox. The rectangle is sized in percent so that the same text suits each of them.
        const QString path = writeText(QStringLiteral("drawing.svg"),
                                       QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='") + c.viewBox
                                           + "'><rect width='50%' height='50%'/></svg>");
        const importer::Outcome outcome = importer::importFiles({path}, pages());
        ASSERT_EQ(outcome.written.size(), 1) << outcome.failures.join(u'\n').toStdString();
        const raster::Bitmap page = raster::readBmpFile(outcome.written[0].toStdString());
        EXPECT_EQ(page.width(), c.width);
        EXPECT_EQ(page.height(), c.height);
        // Frees the name, so the next case can again be written as drawing.bmp.
        QFile::remove(outcome.written[0]);
    }
}

TEST_F(ImportFiles, ACancelledImportKeepsThePagesMadeAndMakesNoMore)
{
    const QString book = writePdf(QStringLiteral("book.pdf"), 40); // the cancel comes well inside
    const std::unique_ptr<importer::ImportJob> job = importer::startImport({book}, pages());
    EXPECT_EQ(job->pageCount(), 40);
    importer::Outcome outcome;
    ASSERT_TRUE(job->makeNextPage(outcome));
    ASSERT_TRUE(job->makeNextPage(outcome));
    // From another thread, while later pages are being made: a page under way when the
    // cancel comes is published whole or not at all, and no page is begun after it.
    std::atomic<bool> cancelled = false;
    std::thread cancelling([&] {
        // The flag is set only once cancel() has returned. The other way round, the loop could see
        // it before the cancel took hold and blame a page that was rightly begun.
        job->cancel();
        cancelled = true;
    });
    int madeAfterTheCancel = 0;
    for (;;) {
        // Read before the call: if it is true here, the page would be begun after the cancel. Read
        // afterwards, it would also count a page that was under way when the cancel came.
        const bool begunAfterTheCancel = cancelled;
        // A true result alone does not show that a page was written, so the list's growth is what
        // counts.
        const qsizetype before = outcome.written.size();
        if (!job->makeNextPage(outcome))
            break;
        madeAfterTheCancel += begunAfterTheCancel && outcome.written.size() > before;
    }
    cancelling.join();
    // Once ended, the job must stay ended: another call makes nothing and does not start it again.
    EXPECT_FALSE(job->makeNextPage(outcome));
    EXPECT_EQ(madeAfterTheCancel, 0);
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    ASSERT_GE(outcome.written.size(), 2);
    EXPECT_LT(outcome.written.size(), 40) << "the cancel ended the import";
    QStringList names;
    for (const QString& path : outcome.written) {
        names << QFileInfo(path).fileName();
        // Reading each page back shows that a page reported as written is a complete file, the one
        // under way at the cancel included.
        EXPECT_EQ(raster::readBmpFile(path.toStdString()).width(), 700);
    }
    EXPECT_EQ(written(), names) << "nothing else in the folder, hidden or not";
}

// Where pages cannot be written unnamed, a killed import leaves the hidden file of
// the page it was writing. The next import removes it, but nothing else: not the file
// of an import still writing it (which holds its lock), nothing of the user's.
TEST_F(ImportFiles, WhatKilledImportsLeftIsRemovedAndNothingElse)
{
    const QString picture = writeImage(QStringLiteral("cat.png"), "PNG");
    // Of the five entries only this one is a regular file with the import's prefix and no lock on
    // it, so it alone must go. The next is locked, .mine has another prefix, and the last two bear
    // the prefix but are a folder and a link.
    writeText(QStringLiteral("pages/.pimbola-page-killed"), "half a page");
    writeText(QStringLiteral("pages/.pimbola-page-writing"), "another import's page");
    writeText(QStringLiteral("pages/.mine"), "the user's");
    ASSERT_TRUE(QDir().mkpath(pages() + QStringLiteral("/.pimbola-page-folder")));
    ASSERT_TRUE(QFile::link(picture, pages() + QStringLiteral("/.pimbola-page-link")));
    // A flock lock belongs to the open file and not to the process, so it stands in the way of the
    // import even though both run in this program. It must be held until the import returns, as
    // closing the descriptor gives it up.
    const int writing = ::open(QFile::encodeName(pages() + QStringLiteral("/.pimbola-page-writing")).constData(), O_WRONLY);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    const importer::Outcome outcome = importer::importFiles({picture}, pages());
    ::close(writing);
    EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(u'\n').toStdString();
    EXPECT_EQ(written(), (QStringList{QStringLiteral(".mine"), QStringLiteral(".pimbola-page-link"),
                                      QStringLiteral(".pimbola-page-writing"), QStringLiteral("cat.bmp")}));
    // The listing above leaves out folders, so this one is looked at by itself.
    EXPECT_TRUE(QFileInfo(pages() + QStringLiteral("/.pimbola-page-folder")).isDir());
}

// The reason is the system's own. Permissions hold only for a normal user: as root
// those cases are left to the Import.AsANormalUser run.
TEST_F(ImportFiles, AFolderThatCannotBeMadeOrWrittenIsRefusedWithTheSystemsReason)
{
    const QString picture = writeImage(QStringLiteral("cat.png"), "PNG");
    const QString locked = in(QStringLiteral("locked"));
    QDir().mkpath(locked);
    // Without write permission a folder can still be entered and listed, but nothing can be made
    // in it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const struct {
        const char* name;
        QString folder;
        const char* reason;
        bool permissions;
    } cases[] = {
        {"under a file", picture + QStringLiteral("/pages"), "cannot make the folder %1: Not a directory", false},
        {"in a folder that cannot be written", locked + QStringLiteral("/pages"),
         "cannot make the folder %1: Permission denied", true},
        {"a folder that cannot be written", locked, "cannot write into the folder %1: Permission denied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Root is not bound by permission bits, so the import would succeed there. The case under
        // a file fails for every user and always runs.
        if (c.permissions && geteuid() == 0)
            continue;
        // A folder that cannot be used ends the whole import with an exception, unlike a bad
        // picture, which becomes a line in the failures. Getting past the call is therefore the
        // failure here.
        try {
            const importer::Outcome outcome = importer::importFiles({picture}, c.folder);
            ADD_FAILURE() << "imported: " << outcome.written.join(u' ').toStdString();
        } catch (const raster::Error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.reason).arg(c.folder));
        }
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Hidden files are listed too: a refused import must not leave even a temporary file behind.
    EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
