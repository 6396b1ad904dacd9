// Metafile pages: reading both flavours, drawing them, converting between them, and
// refusing what is no metafile. Every test here has "Metafile" in its name.
#include "pages/colouring.h"
#include "pages/metafile/gdi_records.h"
#include "pages/metafile/metafile_io.h"
#include "pages/metafile_page.h"
#include "pages/page.h"
#include "raster/error.h"
#include "support/bytes.h"
#include "support/corpus.h"
#include "support/errors.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <limits>
#include <gtest/gtest.h>

using namespace testing_support;
using raster::put16;
using raster::put32;
namespace wmf = metafile::wmf;
namespace emf = metafile::emf;

namespace {

// A placeable WMF written record by record: bbox 0,0..200,100 at 96 units an inch, so
// one unit is one pixel.
class WmfBuilder {
public:
    WmfBuilder& record(std::uint16_t function, std::vector<int> words)
    {
        const std::uint32_t size = 3 + std::uint32_t(words.size());
        put32(records_, size);
        put16(records_, function);
        for (int w : words)
            put16(records_, std::uint16_t(std::int16_t(w)));
        return *this;
    }
    Bytes build(std::uint16_t objects = 4, bool withEof = true) const
    {
        Bytes out;
        const std::uint16_t head[10] = {std::uint16_t(metafile::kPlaceableKey), std::uint16_t(metafile::kPlaceableKey >> 16),
                                        0, 0, 0, 200, 100, 96, 0, 0};
        std::uint16_t checksum = 0;
        for (std::uint16_t w : head) {
            put16(out, w);
            checksum ^= w;
        }
        put16(out, checksum);
        put16(out, 1); put16(out, 9); put16(out, 0x300);
        put32(out, 0); put16(out, objects); put32(out, 0); put16(out, 0);
        out.insert(out.end(), records_.begin(), records_.end());
        if (withEof)
            put32(out, 3), put16(out, 0);
        return out;
    }

private:
    Bytes records_;
};

// A red ellipse filling the left half, a blue line along the right half's middle.
WmfBuilder redEllipseBlueLine()
{
    WmfBuilder b;
    b.record(wmf::kSetMapMode, {8})                          // MM_ANISOTROPIC
        .record(wmf::kSetWindowOrg, {0, 0})                  // window origin
        .record(wmf::kSetWindowExt, {100, 200})              // window extent
        .record(wmf::kCreateBrushIndirect, {0, 0x00FE, 0x0001, 0}) // solid brush (254, 0, 1)... colour words
        .record(wmf::kCreatePenIndirect, {5, 0, 0, 0, 0})    // null pen
        .record(wmf::kSelectObject, {0})
        .record(wmf::kSelectObject, {1})
        .record(wmf::kEllipse, {95, 95, 5, 5})               // ellipse: bottom, right, top, left
        .record(wmf::kCreatePenIndirect, {0, 5, 0, 0, 0x00FF}) // solid pen 5 wide, blue
        .record(wmf::kSelectObject, {2})
        .record(wmf::kMoveTo, {50, 110})                     // move to (110, 50)
        .record(wmf::kLineTo, {50, 190});                    // line to (190, 50)
    return b;
}

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y); }

void expectRedEllipseBlueLine(const QImage& image)
{
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(at(image, 50, 50), qRgb(254, 0, 1)) << "inside the ellipse";
    EXPECT_EQ(at(image, 150, 50), qRgb(0, 0, 255)) << "on the line";
    EXPECT_EQ(qAlpha(at(image, 2, 2)), 0) << "outside everything: the window shows";
    EXPECT_EQ(qAlpha(at(image, 150, 80)), 0);
}

QImage drawn(const Bytes& bytes, bool wmf)
{
    return metafile::render(wmf ? metafile::readWmf(bytes) : metafile::readEmf(bytes)).convertToFormat(QImage::Format_ARGB32);
}

TEST(MetafileDrawing, APlaceableWmfDrawsItsShapesAtTheirPlaces)
{
    expectRedEllipseBlueLine(drawn(redEllipseBlueLine().build(), true));
}

TEST(MetafileDrawing, PiesGoCounterClockwiseAndHatchesLeaveGaps)
{
    WmfBuilder b;
    b.record(wmf::kSetMapMode, {8}).record(wmf::kSetWindowOrg, {0, 0}).record(wmf::kSetWindowExt, {100, 200})
        .record(wmf::kCreateBrushIndirect, {0, 0x00FE, 0x0001, 0}) // solid red brush
        .record(wmf::kCreatePenIndirect, {5, 0, 0, 0, 0})    // null pen
        .record(wmf::kSelectObject, {0}).record(wmf::kSelectObject, {1})
        .record(wmf::kPie, {0, 50, 50, 100, 100, 100, 0, 0}) // pie: end (50, 0), start (100, 50), box 0,0..100,100
        .record(wmf::kCreateBrushIndirect, {2, 0x0000, 0x00FF, 4}) // blue cross hatch, slot 2
        .record(wmf::kSelectObject, {2})
        .record(wmf::kRectangle, {90, 190, 10, 110});        // a hatched rectangle on the right
    const QImage image = drawn(b.build(), true);
    EXPECT_EQ(at(image, 75, 25), qRgb(254, 0, 1)) << "the quarter from three o'clock to twelve";
    EXPECT_EQ(qAlpha(at(image, 25, 75)), 0) << "the rest of the circle stays empty";
    EXPECT_EQ(qAlpha(at(image, 25, 25)), 0);
    int blue = 0, background = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 120; x < 180; ++x) {
            blue += at(image, x, y) == qRgb(0, 0, 255);
            background += at(image, x, y) == qRgb(255, 255, 255);
        }
    EXPECT_GT(blue, 100) << "hatch lines";
    EXPECT_GT(background, 1000) << "and gaps between them in the background colour (opaque mode)";
}

TEST(MetafileDrawing, ConvertingBetweenTheFlavoursKeepsThePicture)
{
    const metafile::Drawing original = metafile::readWmf(redEllipseBlueLine().build());
    const Bytes emf = metafile::writeEmf(original);
    expectRedEllipseBlueLine(drawn(emf, false));
    const Bytes wmfAgain = metafile::writeWmf(metafile::readEmf(emf));
    expectRedEllipseBlueLine(drawn(wmfAgain, true));
}

TEST(MetafilePage, SavesInTheFlavourTheNameAsksForAndCannotBeColoured)
{
    TempDir dir;
    const Bytes original = redEllipseBlueLine().build();
    writeFile(dir / "art.wmf", original);
    auto page = pages::loadPage((dir / "art.wmf").string());
    ASSERT_EQ(page->kind(), pages::PageKind::Metafile);
    EXPECT_EQ(page->size(), QSize(200, 100));
    EXPECT_EQ(errorOf([&] { pages::paintArea(*page, 50, 50, 0xFF); }), "Can only modify an image if it contains a bitmap");

    page->save((dir / "same.WMF").string());
    EXPECT_EQ(readFile(dir / "same.WMF"), original) << "its own flavour: its own bytes";
    for (const char* name : {"other.emf", "other.bmp"}) {
        page->save((dir / name).string());
        const Bytes written = readFile(dir / name);
        ASSERT_GT(written.size(), 44u);
        EXPECT_EQ(u32At(written, 40), metafile::kEmfSignature) << name << " is an enhanced metafile";
        expectRedEllipseBlueLine(drawn(written, false));
    }
    // An EMF page saved under a .wmf name converts the other way.
    auto emfPage = pages::loadPage((dir / "other.emf").string());
    emfPage->save((dir / "back.wmf").string());
    expectRedEllipseBlueLine(pages::loadPage((dir / "back.wmf").string())->image().convertToFormat(QImage::Format_ARGB32));
}

// The bytes decide the flavour, whichever of the two extensions the file has; saving
// keeps the page's own bytes only where the name asks for its own flavour.
TEST(MetafilePage, EitherExtensionHoldsEitherFlavour)
{
    TempDir dir;
    const Bytes wmf = redEllipseBlueLine().build(), emf = metafile::writeEmf(metafile::readWmf(wmf));
    struct Case {
        const char* name;
        Bytes bytes;
        const char* sameFlavourName;
        const char* otherFlavourName;
    };
    for (const Case& c : {Case{"enhanced.wmf", emf, "again.emf", "again.wmf"},
                          Case{"placeable.emf", wmf, "again.wmf", "again.emf"},
                          Case{"enhanced.emf", emf, "again.emf", "again.wmf"},
                          Case{"placeable.wmf", wmf, "again.wmf", "again.emf"}}) {
        SCOPED_TRACE(c.name);
        writeFile(dir / c.name, c.bytes);
        auto [page, error] = tryLoad((dir / c.name).string());
        ASSERT_TRUE(page) << error;
        expectRedEllipseBlueLine(page->image().convertToFormat(QImage::Format_ARGB32));
        page->save((dir / c.sameFlavourName).string());
        EXPECT_EQ(readFile(dir / c.sameFlavourName), c.bytes);
        page->save((dir / c.otherFlavourName).string());
        const Bytes converted = readFile(dir / c.otherFlavourName);
        EXPECT_NE(converted, c.bytes);
        expectRedEllipseBlueLine(pages::loadPage((dir / c.otherFlavourName).string())->image().convertToFormat(QImage::Format_ARGB32));
    }
    // Neither header: refused under either name.
    Bytes neither = emf;
    neither[40] = 'X';
    for (const char* name : {"neither.wmf", "neither.emf"}) {
        writeFile(dir / name, neither);
        EXPECT_EQ(errorOf([&] { pages::loadPage((dir / name).string()); }), "Metafile is not valid") << name;
    }
}

TEST(MetafileDrawing, ADamagedRecordEndsTheDrawingThere)
{
    WmfBuilder b = redEllipseBlueLine();
    b.record(wmf::kPolygon, {30000, 1, 1});                  // a polygon promising more points than it has
    b.record(wmf::kRectangle, {100, 200, 0, 0});             // never reached: would cover everything
    const QImage image = drawn(b.build(), true);
    EXPECT_EQ(at(image, 50, 50), qRgb(254, 0, 1));
    EXPECT_EQ(qAlpha(at(image, 2, 2)), 0);
}

TEST(MetafileDrawing, AHugeObjectTableAndObjectsOutsideItAreHarmless)
{
    WmfBuilder b = redEllipseBlueLine();
    b.record(wmf::kSelectObject, {30000}).record(wmf::kDeleteObject, {-5});
    expectRedEllipseBlueLine(drawn(b.build(65535), true));
}

// An enhanced metafile written record by record: 100 x 100 pixels on a reference
// device of 96 pixels an inch.
class EmfBuilder {
public:
    EmfBuilder& record(std::uint32_t type, std::vector<std::int32_t> values, const Bytes& tail = {})
    {
        Bytes r;
        put32(r, type);
        put32(r, 0);
        for (std::int32_t v : values)
            put32(r, std::uint32_t(v));
        r.insert(r.end(), tail.begin(), tail.end());
        while (r.size() % 4)
            r.push_back(0);
        for (int i = 0; i < 4; ++i)
            r[4 + std::size_t(i)] = std::uint8_t(r.size() >> (8 * i));
        records_.insert(records_.end(), r.begin(), r.end());
        return *this;
    }
    Bytes build() const
    {
        EmfBuilder all;
        all.record(emf::kHeader, {0, 0, 99, 99, 0, 0, 2645, 2645, std::int32_t(metafile::kEmfSignature), 0x10000, 0, 0, 4, 0, 0, 0, 9600, 9600, 2540, 2540});
        Bytes out = all.records_;
        out.insert(out.end(), records_.begin(), records_.end());
        EmfBuilder eof;
        eof.record(emf::kEof, {0, 16, 20});
        out.insert(out.end(), eof.records_.begin(), eof.records_.end());
        return out;
    }

private:
    Bytes records_;
};

std::int32_t floatBits(float f)
{
    std::int32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

TEST(MetafileDrawing, AnEmfDrawsPathsTransformsBitmapsAndText)
{
    // A 2 x 1 DIB, 24 bits: a green pixel and a yellow one.
    const Bytes dib = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0,
                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0};
    EmfBuilder b;
    b.record(emf::kCreateBrushIndirect, {1, 0, 0x000000FF, 0}) // brush 1: solid red
        .record(emf::kSelectObject, {1})
        .record(emf::kSelectObject, {std::int32_t(0x80000008)}) // the stock null pen
        .record(emf::kSetWorldTransform, {floatBits(2), 0, 0, floatBits(2), 0, 0}) // world transform: twice the size
        .record(emf::kBeginPath, {})                           // a triangle as a path
        .record(emf::kMoveToEx, {5, 5})
        .record(emf::kLineTo, {25, 5})
        .record(emf::kLineTo, {5, 25})
        .record(emf::kCloseFigure, {})
        .record(emf::kEndPath, {})
        .record(emf::kFillPath, {0, 0, 0, 0})
        .record(emf::kModifyWorldTransform, {0, 0, 0, 0, 0, 0, 1}) // back to identity
        .record(emf::kStretchDiBits, {0, 0, 0, 0, 60, 60, 0, 0, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020, 20, 10}, dib)
        .record(emf::kSetTextColor, {0x00FF0000})              // blue text
        .record(emf::kSetBkMode, {1})
        .record(emf::kSetTextAlign, {24});
    const Bytes file = b.build();
    const QImage image = drawn(file, false);
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(at(image, 14, 14), qRgb(255, 0, 0)) << "inside the scaled triangle";
    EXPECT_EQ(qAlpha(at(image, 40, 40)), 0) << "beyond its slanted side";
    EXPECT_EQ(at(image, 64, 65), qRgb(0, 255, 0)) << "the bitmap's left half";
    EXPECT_EQ(at(image, 75, 65), qRgb(255, 255, 0)) << "its right half";
}

// Found by fuzzing: source coordinates near the ends of the integer range overflowed.
TEST(MetafileDrawing, BitmapSourceRectanglesOutsideTheBitmapDrawNothing)
{
    const Bytes dib = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0,
                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0};
    EmfBuilder b;
    b.record(emf::kStretchDiBits, {0, 0, 0, 0, 10, 10, -1919111936, 808595505, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020, 20, 10}, dib)
        .record(emf::kStretchDiBits, {0, 0, 0, 0, 60, 60, 0, 0, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020, 20, 10}, dib);
    const QImage image = drawn(b.build(), false);
    EXPECT_EQ(qAlpha(at(image, 15, 15)), 0) << "nothing of the bitmap lay where the first record looked";
    EXPECT_EQ(at(image, 64, 65), qRgb(0, 255, 0)) << "the next record still draws";
}

// Found by fuzzing: a pen millions of pixels wide kept the painter busy for minutes.
TEST(MetafileDrawing, PensWiderThanThePictureAreNarrowedToCoverItOnce)
{
    WmfBuilder b = redEllipseBlueLine();
    b.record(wmf::kCreatePenIndirect, {0, 30000, 0, 0, 0x00FF}) // a pen 30000 units wide, slot 3
        .record(wmf::kSelectObject, {3})
        .record(wmf::kLineTo, {60, 150});
    const metafile::Drawing drawing = metafile::readWmf(b.build());
    ASSERT_FALSE(drawing.items.empty());
    EXPECT_LE(drawing.items.back().pen.width, 2 * 200);
    EXPECT_GT(drawing.items.back().pen.width, 100);
}

// Coordinates no picture has come from damaged or hostile files: a shape whose own
// extent or clip lies that far out is left out of the drawing; a sane clip is kept.
struct AbsurdPlace {
    const char* name;
    std::function<void(EmfBuilder&)> before; // records ahead of a 40 x 40 rectangle
    std::size_t shapesKept;
};

void PrintTo(const AbsurdPlace& c, std::ostream* os) { *os << c.name; }

class MetafileAbsurdPlaces : public ::testing::TestWithParam<AbsurdPlace> {};

TEST_P(MetafileAbsurdPlaces, AreLeftOutOfTheDrawing)
{
    const AbsurdPlace& c = GetParam();
    EmfBuilder b;
    c.before(b);
    b.record(emf::kRectangle, {10, 10, 50, 50});
    const metafile::Drawing drawing = metafile::readEmf(b.build());
    EXPECT_EQ(drawing.items.size(), c.shapesKept);
    metafile::render(drawing); // and what is kept draws
}

constexpr std::int32_t kFarOut = 2'000'000'000;

INSTANTIATE_TEST_SUITE_P(Cases, MetafileAbsurdPlaces, ::testing::Values(
    AbsurdPlace{"SaneClip", [](EmfBuilder& b) { b.record(emf::kIntersectClipRect, {5, 5, 80, 80}); }, 1},
    AbsurdPlace{"HugeShape", [](EmfBuilder& b) { b.record(emf::kRectangle, {-kFarOut, -kFarOut, kFarOut, kFarOut}); }, 1},
    AbsurdPlace{"HugeClip", [](EmfBuilder& b) { b.record(emf::kIntersectClipRect, {-kFarOut, -kFarOut, kFarOut, kFarOut}); }, 0},
    AbsurdPlace{"NaNClip", [](EmfBuilder& b) {
        // Non-finite numbers are read as zero, but finite ones multiply up to infinity,
        // and infinity times the clip's zero corner is NaN.
        const std::int32_t big = floatBits(3e38f);
        b.record(emf::kSetWorldTransform, {big, 0, 0, big, 0, 0});
        for (int i = 0; i < 8; ++i)
            b.record(emf::kModifyWorldTransform, {big, 0, 0, big, 0, 0, 2});
        b.record(emf::kIntersectClipRect, {0, 0, 80, 80}).record(emf::kModifyWorldTransform, {0, 0, 0, 0, 0, 0, 1});
    }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    std::function<Bytes()> make;
    bool wmf;
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class MetafileRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(MetafileRefused, WithItsMessage)
{
    const Refusal& r = GetParam();
    const Bytes bytes = r.make();
    EXPECT_EQ(errorOf([&] { r.wmf ? metafile::readWmf(bytes) : metafile::readEmf(bytes); }), r.message);
}

Bytes patched(Bytes b, std::size_t at, std::vector<std::uint8_t> with)
{
    for (std::size_t i = 0; i < with.size(); ++i)
        b[at + i] = with[i];
    return b;
}

Bytes emfFile() { return metafile::writeEmf(metafile::readWmf(redEllipseBlueLine().build())); }

INSTANTIATE_TEST_SUITE_P(Cases, MetafileRefused, ::testing::Values(
    Refusal{"Empty", [] { return Bytes{}; }, true, "Metafile is not valid"},
    Refusal{"NoPlaceableHeader", [] { const Bytes b = redEllipseBlueLine().build(); return Bytes(b.begin() + 22, b.end()); }, true, "Metafile is not valid"},
    Refusal{"WrongChecksum", [] { return patched(redEllipseBlueLine().build(), 20, {0x12, 0x34}); }, true, "Metafile is not valid"},
    Refusal{"NoEndRecord", [] { return redEllipseBlueLine().build(4, false); }, true, "Metafile is not valid"},
    Refusal{"Truncated", [] { Bytes b = redEllipseBlueLine().build(); b.resize(b.size() / 2); return b; }, true, "Metafile is not valid"},
    Refusal{"RecordPastTheEnd", [] { return patched(redEllipseBlueLine().build(), 40, {0xFF, 0xFF, 0xFF, 0x7F}); }, true, "Metafile is not valid"},
    Refusal{"ZeroRecordSize", [] { return patched(redEllipseBlueLine().build(), 40, {0, 0, 0, 0}); }, true, "Metafile is not valid"},
    Refusal{"NoEmfSignature", [] { return patched(emfFile(), 40, {1, 2, 3, 4}); }, false, "Metafile is not valid"},
    Refusal{"EmfTruncated", [] { Bytes b = emfFile(); b.resize(b.size() - 30); return b; }, false, "Metafile is not valid"},
    Refusal{"EmfHugeBounds", [] { return patched(emfFile(), 32, {0, 0, 0, 0x70, 0, 0, 0, 0x70}); }, false,
            "The picture is too large (71019144 x 71019144 pixels; at most 4096 x 4096 can be shown)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The public samples: good ones look like their references, the rest load or are
// refused cleanly.
TEST(MetafileCorpus, SamplesRenderLikeTheirReferences)
{
    const std::filesystem::path corpus = corpusDir();
    const std::filesystem::path dir = corpus / "metafiles";
    for (const ManifestRow& row : readManifest(dir / "MANIFEST.tsv")) {
        const std::string file = row.at("file"), cls = row.at("class");
        SCOPED_TRACE(file);
        auto [page, error] = tryLoad((dir / file).string());
        if (cls == "bad") {
            EXPECT_FALSE(page) << "a bad file loaded";
            EXPECT_FALSE(error.empty());
            continue;
        }
        if (cls == "good") {
            ASSERT_TRUE(page) << error;
        }
        if (!page)
            continue;
        const auto ref = dir / "ref/libreoffice-96dpi" / (std::filesystem::path(file).filename().string() + ".png");
        // Only good files are held to their references: the questionable ones draw part of
        // their picture from EMF+ records, which a GDI renderer skips.
        if (cls != "good" || !std::filesystem::exists(ref))
            continue;
        // References have transparent backgrounds; compare both over white.
        QImage ours(page->size(), QImage::Format_ARGB32), theirs(QString::fromStdString(ref.string()));
        ours.fill(Qt::white);
        QPainter(&ours).drawImage(0, 0, page->image());
        QImage flat(theirs.size(), QImage::Format_ARGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, theirs);
        const Difference d = compareImages(ours, flat);
        EXPECT_TRUE(d.sameSize) << ours.width() << "x" << ours.height() << " against " << theirs.width() << "x" << theirs.height();
        EXPECT_LT(d.mean, 25.5) << "mean difference under 10%";
    }
}

} // namespace
