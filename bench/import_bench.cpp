// Importing pictures as colouring pages, against Qt reading the same file and scaling it
// to the page's size: what a picture costs to show at all. And the conversion alone
// against the decoding alone. The pictures: an A4 scan of a line drawing at 300 dpi
// (2480 × 3508, JPEG), an A4 scan of a drawing with a black fill a fifth of its size
// (the same size), a colour picture of 3000 × 3000 (PNG: cartoons, shading, gradients,
// soft shadows, dark colours), which takes the colour path, a phone's photo of a drawing
// lying on a table (4000 × 3000 JPEG), whose page is the sheet alone, and a 12-megapixel
// photo (4000 × 3000 JPEG: an animal on grass), which takes the photo path. And finding
// the sheet in the table photo at the size a page is made from, against Qt shrinking it
// to the size the sheet is looked for at.
#include "import/helper/page_making.h"
#include "colourart/sheet.h"
#include "import/helper/picture_files.h"
#include "lineart/line_art.h"
#include "raster/bmp_codec.h"
#include "ratio_reporter.h"
#include "support/colour_scenes.h"
#include "support/ink_drawings.h"
#include "support/line_drawing.h"
#include "support/photo_scenes.h"
#include "support/photographed_sheets.h"

#include <opencv2/core/utility.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <random>

namespace {

const QString& scanFile()
{
    static const QString path = [] {
        // Two drawings one above the other on tinted, noisy paper, saved as a scanner does.
        QImage scan(2480, 3508, QImage::Format_RGB32);
        scan.fill(QColor(238, 232, 214));
        QPainter p(&scan);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 2; ++i) {
            p.save();
            p.translate(0, 100 + i * 1754);
            p.scale(2.48, 2.1);
            testing_support::paintDrawing(p, {.lineWidth = 2.5});
            p.restore();
        }
        p.end();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> noise(-10, 10);
        for (int y = 0; y < scan.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(scan.scanLine(y));
            for (int x = 0; x < scan.width(); ++x) {
                const int n = noise(random);
                row[x] = qRgb(std::clamp(qRed(row[x]) + n, 0, 255), std::clamp(qGreen(row[x]) + n, 0, 255),
                              std::clamp(qBlue(row[x]) + n, 0, 255));
            }
        }
        const QString file = QDir::temp().filePath(QStringLiteral("pimbola-bench-a4scan.jpg"));
        scan.save(file, "JPEG", 85);
        return file;
    }();
    return path;
}

const QString& blackFillFile()
{
    static const QString path = [] {
        // The drawing whose black fill is a fifth of it, which goes through the line path.
        const auto& drawings = testing_support::inkDrawings();
        const auto whale = std::find_if(drawings.begin(), drawings.end(), [](const testing_support::InkDrawing& d) {
            return d.name.contains(QStringLiteral("large black fill"));
        });
        const testing_support::InkPicture scan = testing_support::inkPicture(*whale, testing_support::Rendering::Scan);
        const QString file = QDir::temp().filePath(QStringLiteral("pimbola-bench-a4fill.jpg"));
        scan.image.save(file, "JPEG", 85);
        return file;
    }();
    return path;
}

const QString& colourFile()
{
    static const QString path = [] {
        // Four colour scenes in a square, each stretched to a quarter of it.
        QImage picture(3000, 3000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        int quarter = 0;
        for (const testing_support::ColourScene& scene : testing_support::colourScenes()) {
            if (!scene.name.contains(QStringLiteral("cartoon")) && !scene.name.contains(QStringLiteral("ball")) &&
                !scene.name.contains(QStringLiteral("shadow")) && !scene.name.contains(QStringLiteral("dark")))
                continue;
            p.save();
            p.translate(quarter % 2 * 1500, quarter / 2 * 1500);
            p.scale(1.5, 2.0);
            scene.paint(p);
            p.restore();
            ++quarter;
        }
        p.end();
        const QString file = QDir::temp().filePath(QStringLiteral("pimbola-bench-colour3000.png"));
        picture.save(file, "PNG");
        return file;
    }();
    return path;
}

const QString& photoFile()
{
    static const QString path = [] {
        // A photo scene grown to 12 megapixels, with a camera's noise at that size.
        cv::Mat photo;
        cv::resize(testing_support::photoScenes().front().bgr, photo, {4000, 3000}, 0, 0, cv::INTER_CUBIC);
        cv::Mat noise(photo.size(), CV_16SC3);
        cv::RNG(5).fill(noise, cv::RNG::NORMAL, 0, 4);
        photo.convertTo(photo, CV_16SC3);
        photo += noise;
        photo.convertTo(photo, CV_8UC3);
        const QImage picture = QImage(photo.data, photo.cols, photo.rows, int(photo.step), QImage::Format_BGR888).copy();
        const QString file = QDir::temp().filePath(QStringLiteral("pimbola-bench-photo12mp.jpg"));
        picture.save(file, "JPEG", 90);
        return file;
    }();
    return path;
}

const QString& tablePhotoFile()
{
    static const QString path = [] {
        // Twelve megapixels, as a phone takes them, of a drawing on a wooden table.
        const auto& drawings = testing_support::inkDrawings();
        const auto fills = std::find_if(drawings.begin(), drawings.end(), [](const testing_support::InkDrawing& d) {
            return d.name.startsWith(QStringLiteral("black fills"));
        });
        const QImage photo = testing_support::photographedDrawing(*fills, {.turn = 4, .slant = 0.03, .mug = true}).image;
        const QString file = QDir::temp().filePath(QStringLiteral("pimbola-bench-table12mp.jpg"));
        photo.scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(file, "JPEG", 90);
        return file;
    }();
    return path;
}

// The photo as the helper hands it to page-making: at twice the page's size.
QImage tablePhotoAtWorkingSize()
{
    const QImage photo(tablePhotoFile());
    const lineart::Size working = lineart::workingSize(photo.width(), photo.height());
    return photo.scaled(working.width, working.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// On one thread, as in the import helper.
void oursFindSheet(benchmark::State& state)
{
    const QImage photo = tablePhotoAtWorkingSize();
    const int threads = cv::getNumThreads();
    cv::setNumThreads(0);
    for (auto _ : state) {
        const auto sheet = colourart::findSheet(reinterpret_cast<const std::uint32_t*>(photo.constBits()), photo.width(),
                                                photo.height(), std::size_t(photo.bytesPerLine() / 4));
        benchmark::DoNotOptimize(sheet);
    }
    cv::setNumThreads(threads);
}

void qtShrinkToFindingSize(benchmark::State& state)
{
    const QImage photo = tablePhotoAtWorkingSize();
    for (auto _ : state) {
        const QImage small = photo.scaled(480, 360, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(small.constBits());
    }
}

// The whole import but the file write: read, convert, encode the BMP.
void oursImport(benchmark::State& state, const QString& (*file)())
{
    for (auto _ : state) {
        QFile bytes(file());
        bytes.open(QIODevice::ReadOnly);
        const QImage picture = importer::PictureFile::open(bytes, QFileInfo(file()).suffix())->page(0, 1400);
        const std::vector<std::uint8_t> page = raster::encodeBmp(importer::colouringPage(picture));
        benchmark::DoNotOptimize(page.data());
    }
}

void qtReadAndScale(benchmark::State& state, const QString& (*file)())
{
    for (auto _ : state) {
        const QImage image(file());
        const lineart::Size page = lineart::fittedSize(image.width(), image.height());
        const QImage scaled = image.scaled(page.width, page.height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

void oursConvert(benchmark::State& state, const QString& (*file)())
{
    const QImage image(file());
    for (auto _ : state) {
        const raster::Bitmap page = importer::colouringPage(image);
        benchmark::DoNotOptimize(page.data().data());
    }
}

void qtDecode(benchmark::State& state, const QString& (*file)())
{
    for (auto _ : state) {
        const QImage image(file());
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    cv::setNumThreads(0); // as in the import helper: OpenCV on the calling thread alone
    const struct {
        const char* name;
        const QString& (*file)();
    } pictures[] = {{"a4scan", scanFile}, {"a4fill", blackFillFile}, {"colour3000", colourFile},
                    {"table12mp", tablePhotoFile}, {"photo12mp", photoFile}};
    std::vector<RatioReporter::Comparison> comparisons;
    for (const auto& picture : pictures) {
        const std::string name = picture.name;
        benchmark::RegisterBenchmark(("import/ours/" + name).c_str(), oursImport, picture.file)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("import/qt-read-and-scale/" + name).c_str(), qtReadAndScale, picture.file)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("convert/ours/" + name).c_str(), oursConvert, picture.file)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("decode/qt/" + name).c_str(), qtDecode, picture.file)->Unit(benchmark::kMillisecond);
        comparisons.push_back({"import/ours/" + name, "import/qt-read-and-scale/" + name});
        comparisons.push_back({"convert/ours/" + name, "decode/qt/" + name});
    }
    benchmark::RegisterBenchmark("sheet/ours/table1400", oursFindSheet)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sheet/qt-shrink/table1400", qtShrinkToFindingSize)->Unit(benchmark::kMillisecond);
    comparisons.push_back({"sheet/ours/table1400", "sheet/qt-shrink/table1400"});
    const int status = runWithRatios(argc, argv, comparisons);
    QFile::remove(scanFile());
    QFile::remove(blackFillFile());
    QFile::remove(colourFile());
    QFile::remove(tablePhotoFile());
    QFile::remove(photoFile());
    return status;
}
