// Importing an A4 scan at 300 dpi (2480 × 3508, JPEG) as a colouring page, against Qt
// reading the same file and scaling it to the page's size: what a picture costs to
// show at all. And the conversion alone against the decoding alone.
#include "import/importer.h"
#include "import/picture_files.h"
#include "lineart/line_art.h"
#include "raster/bmp_codec.h"
#include "ratio_reporter.h"
#include "support/line_drawing.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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

// The whole import but the file write: read, convert, encode the BMP.
void oursImport(benchmark::State& state)
{
    for (auto _ : state) {
        const std::atomic<bool> never = false;
        const QImage picture = importer::PictureFile::open(scanFile(), never)->page(0, 1400);
        const std::vector<std::uint8_t> bytes = raster::encodeBmp(importer::colouringPage(picture));
        benchmark::DoNotOptimize(bytes.data());
    }
}

void qtReadAndScale(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage image(scanFile());
        const lineart::Size page = lineart::fittedSize(image.width(), image.height());
        const QImage scaled = image.scaled(page.width, page.height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

void oursConvert(benchmark::State& state)
{
    const QImage image(scanFile());
    for (auto _ : state) {
        const raster::Bitmap page = importer::colouringPage(image);
        benchmark::DoNotOptimize(page.data().data());
    }
}

void qtDecode(benchmark::State& state)
{
    for (auto _ : state) {
        const QImage image(scanFile());
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("import/ours/a4scan", oursImport)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("import/qt-read-and-scale/a4scan", qtReadAndScale)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("convert/ours/a4scan", oursConvert)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decode/qt/a4scan", qtDecode)->Unit(benchmark::kMillisecond);
    const int status = runWithRatios(argc, argv, {{"import/ours/a4scan", "import/qt-read-and-scale/a4scan"},
                                                  {"convert/ours/a4scan", "decode/qt/a4scan"}});
    QFile::remove(scanFile());
    return status;
}
