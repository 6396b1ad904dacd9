// Pictures become colouring pages: every area of a known drawing, however spoilt the
// picture, must come out as one clean area that a single click fills.
#include "import/importer.h"
#include "lineart/line_art.h"
#include "raster/bmp_codec.h"
#include "raster/fill.h"
#include "support/bytes.h"
#include "support/line_drawing.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <gtest/gtest.h>

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace {

using testing_support::Spoiling;

void expectOnlyBlackAndWhite(const raster::Bitmap& page)
{
    ASSERT_EQ(page.format().bitsPerPixel, 1);
    ASSERT_EQ(page.format().colorTable, (std::vector<raster::TColor>{raster::kBlack, raster::kWhite}));
}

// Fills every area of the drawing from one point inside it and checks what the
// child would see: the whole area coloured, nothing beyond its outline, no rim or
// pocket left white, no speck in it, and the solid spot still black.
void expectCleanAreas(raster::Bitmap page, double lineWidth)
{
    const auto& drawing = testing_support::testDrawing();
    page.convertTo24Bits();
    const QSize size(page.width(), page.height());
    const double line = lineWidth * page.width() / testing_support::Drawing::kWidth;
    auto at = [](const QImage& mask, int x, int y) { return mask.constScanLine(y)[x] != 0; };

    std::vector<QImage> insides;
    for (std::size_t i = 0; i < drawing.regions.size(); ++i) {
        const auto& region = drawing.regions[i];
        SCOPED_TRACE(region.name.toStdString());
        QImage core = testing_support::areaMask(region.area, size, -(line / 2 + 2));
        {
            QPainter lines(&core); // the cup stands in the frame's area without bounding it
            lines.setPen(QPen(Qt::black, line + 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            lines.drawPath(QTransform::fromScale(size.width() / 1000.0, size.width() / 1000.0).map(drawing.openLines));
        }
        const QImage allowed = testing_support::areaMask(region.area, size, line / 2 + 2);
        // Dust that lands on a line may stay on it as a bump; away from lines nothing.
        const QImage deep = testing_support::areaMask(region.area, size, -(line / 2 + 6));
        int seedX = -1, seedY = -1, coreSize = 0, specks = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (at(core, x, y)) {
                    ++coreSize;
                    if (page.pixel(x, y) != raster::kWhite)
                        specks += at(deep, x, y);
                    else if (seedX < 0)
                        seedX = x, seedY = y;
                }
        ASSERT_GE(seedX, 0) << "the area has no white pixel";
        EXPECT_EQ(specks, 0) << "ink inside the area";
        const raster::TColor mark = raster::rgb(200, 10, std::uint8_t(i + 1));
        raster::surfaceFill(page, seedX, seedY, raster::kWhite, mark);
        int covered = 0, leaked = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (page.pixel(x, y) == mark) {
                    covered += at(core, x, y);
                    leaked += !at(allowed, x, y);
                }
        EXPECT_GE(covered, coreSize * 99 / 100) << "one click fills the whole area";
        EXPECT_EQ(leaked, 0) << "paint went past the outline";
        insides.push_back(testing_support::areaMask(region.area, size, -1));
    }
    for (std::size_t i = 0; i < insides.size(); ++i) {
        SCOPED_TRACE(drawing.regions[i].name.toStdString());
        int rim = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                rim += at(insides[i], x, y) && page.pixel(x, y) == raster::kWhite;
        EXPECT_LE(rim, 3) << "white left inside an area after filling it";
    }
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
        ASSERT_EQ(page.height(), fit.height);
        ASSERT_EQ(std::max(page.width(), page.height()), 700);
        expectOnlyBlackAndWhite(page);
        expectCleanAreas(page, c.how.lineWidth);
    }
}

TEST(ImportedPages, GapsOfAboutOnePercentCloseAndWiderOnesStayOpen)
{
    // Gaps cut into the frame, the ring and the square: up to about 1 % of the longer
    // side they are slips of the pen; at 4 % an opening the drawing meant, through
    // which the frame's area and the outside meet.
    const struct {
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

// ------------------------------------------------------------------ files

class ImportFiles : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    QString in(const QString& name) const { return QString::fromStdString((dir.path() / name.toStdString()).string()); }
    QString pages() const { return in(QStringLiteral("pages")); }
    void SetUp() override { QDir().mkpath(pages()); }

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
        QPainter p(&svg);
        testing_support::paintDrawing(p, {.lineWidth = 4});
        return in(name);
    }
    QString writePdf(const QString& name, int pageCount) const
    {
        QPdfWriter pdf(in(name));
        pdf.setPageSize(QPageSize(QSizeF(1000, 750), QPageSize::Point));
        pdf.setPageMargins(QMarginsF());
        pdf.setResolution(72);
        QPainter p(&pdf);
        for (int i = 0; i < pageCount; ++i) {
            if (i > 0)
                pdf.newPage();
            testing_support::paintDrawing(p, {.lineWidth = 4});
        }
        return in(name);
    }
    QStringList written() const { return QDir(pages()).entryList(QDir::Files, QDir::Name); }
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
        EXPECT_EQ(page.width(), 700);
        EXPECT_EQ(page.height(), 525);
        expectOnlyBlackAndWhite(page);
        expectCleanAreas(page, 4);
    }
}

TEST_F(ImportFiles, TakenNamesGetANumberAndNothingIsOverwritten)
{
    const QString picture = writeImage(QStringLiteral("cat.png"), "PNG");
    QFile taken(pages() + QStringLiteral("/cat.bmp"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();
    writeText(QStringLiteral("pages/cat 3.bmp"), "mine too");
    const QString hidden = writeImage(QStringLiteral(".secret.png"), "PNG");
    // A shipped page of that name would be hidden by the new one: taken as well.
    const QString shipped = in(QStringLiteral("shipped"));
    QDir().mkpath(shipped);
    writeText(QStringLiteral("shipped/dog.bmp"), "shipped");
    const QString dog = writeImage(QStringLiteral("dog.png"), "PNG");

    const importer::Outcome outcome = importer::importFiles({picture, picture, hidden, dog}, pages(), {shipped, pages()});
    EXPECT_EQ(outcome.written, (QStringList{pages() + QStringLiteral("/cat 2.bmp"), pages() + QStringLiteral("/cat 4.bmp"),
                                            pages() + QStringLiteral("/secret.bmp"), pages() + QStringLiteral("/dog 2.bmp")}));
    EXPECT_EQ(testing_support::readFile((dir.path() / "pages/cat.bmp")), testing_support::Bytes({'m', 'i', 'n', 'e'}));
    EXPECT_EQ(testing_support::readFile((dir.path() / "pages/cat 3.bmp")).size(), 8u);
}

TEST_F(ImportFiles, AFileThatCannotBeReadIsNamedWithItsReasonAndTheOthersStillCome)
{
    const QString good = writeImage(QStringLiteral("good.png"), "PNG");
    struct Bad {
        QString path;
        const char* reason;
    };
    const Bad bad[] = {
        {in(QStringLiteral("missing.png")), "No such file or directory"},
        {writeText(QStringLiteral("notes.txt"), "just some words\n"), "not a picture this program can read"},
        {writeText(QStringLiteral("broken.pdf"), "%PDF-1.4\nnothing else"), "not a PDF file that can be read"},
        {writeText(QStringLiteral("broken.svg"), "<svg"), "not an SVG picture that can be read"},
        {writeText(QStringLiteral("cut.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), ""},
        {QString::fromStdString(dir.path().string()), "it is a folder"},
    };
    QStringList files;
    for (const Bad& b : bad)
        files << b.path;
    files.insert(3, good);
    const importer::Outcome outcome = importer::importFiles(files, pages());
    EXPECT_EQ(outcome.written, QStringList{pages() + QStringLiteral("/good.bmp")});
    ASSERT_EQ(outcome.failures.size(), qsizetype(std::size(bad)));
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_TRUE(outcome.failures[qsizetype(i)].startsWith(bad[i].path + QStringLiteral(": ")))
            << outcome.failures[qsizetype(i)].toStdString();
        EXPECT_TRUE(outcome.failures[qsizetype(i)].contains(QString::fromUtf8(bad[i].reason)))
            << outcome.failures[qsizetype(i)].toStdString();
    }
    EXPECT_EQ(written(), QStringList{QStringLiteral("good.bmp")});
}

TEST_F(ImportFiles, AFolderThatCannotBeWrittenIsAFailureNotASilentLoss)
{
    const QString picture = writeImage(QStringLiteral("cat.png"), "PNG");
    const importer::Outcome outcome = importer::importFiles({picture}, picture + QStringLiteral("/pages")); // under a file
    EXPECT_TRUE(outcome.written.isEmpty());
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_TRUE(outcome.failures[0].contains(QStringLiteral("cannot write"))) << outcome.failures[0].toStdString();
}

} // namespace
