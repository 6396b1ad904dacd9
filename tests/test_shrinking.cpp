// Large pictures shrunk to the page's size a row at a time: each new pixel the average
// of what it covers, in memory that does not grow with the picture's shape.
#include "import/helper/shrinking.h"
#include "support/resident_memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Noise with alpha: every pixel unlike its neighbours, so that any pixel counted with
// the wrong weight, or not at all, shows in the averages.
QImage noise(QSize size, bool clear)
{
    QImage image(size, QImage::Format_ARGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = clear ? state : state | 0xff000000u;
        }
    }
    return image;
}

// The exact average of what each pixel of `target` covers, byte by byte of the picture
// converted to `format` (32 bits), where parts of pixels count by the part covered.
std::vector<double> areaAverages(const QImage& picture, QSize target, QImage::Format format)
{
    const QImage p = picture.convertToFormat(format);
    const double sx = double(p.width()) / target.width(), sy = double(p.height()) / target.height();
    std::vector<double> out;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            double sum[4] = {}, area = 0;
            const double top = y * sy, bottom = (y + 1) * sy, left = x * sx, right = (x + 1) * sx;
            for (int v = int(top); v < std::min(double(p.height()), bottom); ++v) {
                const double h = std::min(bottom, v + 1.0) - std::max(top, double(v));
                const uchar* row = p.constScanLine(v);
                for (int u = int(left); u < std::min(double(p.width()), right); ++u) {
                    const double w = h * (std::min(right, u + 1.0) - std::max(left, double(u)));
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * row[4 * u + c];
                    area += w;
                }
            }
            for (int c = 0; c < 4; ++c)
                out.push_back(sum[c] / area);
        }
    return out;
}

TEST(Shrinking, EachPixelIsTheAverageOfWhatItCoversInEveryRowFormat)
{
    const QImage opaque = noise({1000, 750}, false), clear = noise({1000, 750}, true);
    const struct {
        const char* name;
        QImage picture;
        QSize target;
        QImage::Format expected;
    } cases[] = {
        {"grey", opaque.convertToFormat(QImage::Format_Grayscale8), {700, 525}, QImage::Format_RGB32},
        {"grey, 16 bits", opaque.convertToFormat(QImage::Format_Grayscale16), {333, 250}, QImage::Format_RGB32},
        {"colour", opaque.convertToFormat(QImage::Format_RGB888), {700, 525}, QImage::Format_RGB32},
        {"with alpha, as read by libpng", clear.convertToFormat(QImage::Format_RGBA8888), {333, 250},
         QImage::Format_ARGB32_Premultiplied},
        {"with alpha, premultiplied", clear.convertToFormat(QImage::Format_ARGB32_Premultiplied), {700, 525},
         QImage::Format_ARGB32_Premultiplied},
        {"a palette with clear colours", clear.convertToFormat(QImage::Format_Indexed8), {123, 457},
         QImage::Format_ARGB32_Premultiplied},
        {"one bit", opaque.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), {99, 74}, QImage::Format_RGB32},
        {"the same size", opaque.convertToFormat(QImage::Format_Grayscale8), {1000, 750}, QImage::Format_RGB32},
        {"wide", opaque.copy(0, 0, 1000, 3).convertToFormat(QImage::Format_Grayscale8).scaled(20000, 3),
         {1400, 1}, QImage::Format_RGB32},
        {"tall", clear.copy(0, 0, 3, 750).convertToFormat(QImage::Format_RGBA8888).scaled(3, 20000), {1, 1400},
         QImage::Format_ARGB32_Premultiplied},
        {"to one pixel", opaque.convertToFormat(QImage::Format_Grayscale8), {1, 1}, QImage::Format_RGB32},
        {"to one pixel, with alpha", clear, {1, 1}, QImage::Format_ARGB32_Premultiplied},
        {"one row", opaque.copy(0, 0, 997, 1).convertToFormat(QImage::Format_RGB32), {7, 1}, QImage::Format_RGB32},
        {"taller than it was", opaque.copy(0, 0, 640, 3).convertToFormat(QImage::Format_RGB32), {64, 5}, QImage::Format_RGB32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage result = importer::shrunk(c.picture, c.target);
        ASSERT_EQ(result.size(), c.target);
        ASSERT_EQ(result.format(), c.expected);
        const std::vector<double> expected = areaAverages(c.picture, c.target, c.expected);
        double worst = 0;
        for (int y = 0; y < c.target.height(); ++y) {
            const uchar* row = result.constScanLine(y);
            for (int i = 0; i < 4 * c.target.width(); ++i)
                worst = std::max(worst, std::abs(row[i] - expected[std::size_t(y * 4 * c.target.width() + i)]));
        }
        EXPECT_LE(worst, 0.5 + 1e-9) << "the exact averages, rounded";
    }
}

#if !defined(__SANITIZE_ADDRESS__) // it keeps freed memory aside for a while
// A picture a million pixels wide once made the import hold hundreds of its rows at
// a time, in 32 bits: gigabytes for a PNG of two megabytes.
TEST(Shrinking, HoldsAboutOneRowOfThePictureWhateverItsShape)
{
    if (!testing_support::resetPeakResident() || testing_support::peakResidentKib() < 0)
        GTEST_SKIP() << "the kernel keeps no resettable peak of resident memory";
    const struct {
        const char* name;
        QSize source, target;
        QImage::Format format;
        int bytesPerPixel;
    } cases[] = {
        {"wide grey", {1000000, 200}, {1400, 1}, QImage::Format_Grayscale8, 1},
        {"wide grey, to one pixel", {1000000, 200}, {1, 1}, QImage::Format_Grayscale8, 1},
        {"wide colour", {250000, 200}, {1400, 1}, QImage::Format_RGBA8888, 4},
        {"tall grey", {200, 1000000}, {1, 1400}, QImage::Format_Grayscale8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testing_support::resetPeakResident());
        const long before = testing_support::peakResidentKib();
        QImage result;
        {
            importer::RowShrinker shrinker(c.source, c.target, c.format);
            // Columns alternately near white and black: every result pixel is grey.
            const std::size_t n = std::size_t(c.bytesPerPixel);
            std::vector<uchar> row(std::size_t(c.source.width()) * n);
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = i % n == 3 ? 255 : i / n % 2 ? 0 : 250;
            for (int y = 0; y < c.source.height(); ++y) {
                std::memcpy(shrinker.nextRow(), row.data(), row.size());
                shrinker.push();
            }
            result = shrinker.result();
        }
        const long grown = testing_support::peakResidentKib() - before;
        EXPECT_LT(grown, 16 * 1024) << "KiB more at the peak";
        ASSERT_EQ(result.size(), c.target);
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x)
                ASSERT_NEAR(qRed(result.pixel(x, y)), 125, 1) << x << ", " << y;
    }
}
#endif

} // namespace
