// Our surface fill against OpenCV's cv::floodFill (4-connected, exact colour) and a
// memset of the same bytes; our BMP decode against QImage reading the same file.
#include "ratio_reporter.h"
#include "raster/bmp_codec.h"
#include "raster/fill.h"
#include "support/mazes.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace raster;

namespace {

// One fill case. The benchmarks take these by index from the shared list, and oursFill paints on
// the page itself, so the seed must be white whenever a run starts.
struct Image {
    const char* name;
    Bitmap page;
    int seedX, seedY;
};

// A 700 x 700 page like a real one: a big background around 400 small closed boxes.
Bitmap boxesPage()
{
    Bitmap page = testing_support::whitePage(700, 700);
    // Three bytes per pixel, so pixel x starts at byte 3 * x of its row.
    auto black = [&](int x, int y) { std::memset(page.row(y) + 3 * x, 0, 3); };
    for (int by = 0; by < 20; ++by)
        for (int bx = 0; bx < 20; ++bx) {
            // Boxes are 24 pixels wide at a pitch of 33, which leaves 9 white pixels between
            // neighbours. The last one starts at 20 + 19 * 33 = 647 and ends at 670, inside the
            // 700. The background therefore stays one connected region, reached from the seed (0,
            // 0), while each box keeps its 20 x 20 inside closed off by a border two pixels thick.
            const int x0 = 20 + bx * 33, y0 = 20 + by * 33;
            for (int i = 0; i < 24; ++i) {
                for (int t = 0; t < 2; ++t) {
                    black(x0 + i, y0 + t);
                    black(x0 + i, y0 + 22 + t);
                    black(x0 + t, y0 + i);
                    black(x0 + 22 + t, y0 + i);
                }
            }
        }
    return page;
}

std::vector<Image>& images()
{
    // Built once, on the first call. That call is in main's registration loop, so making the pages
    // is never part of a timing.
    static std::vector<Image> all = [] {
        std::vector<Image> v;
        v.push_back({"white4096", testing_support::whitePage(4096, 4096), 2048, 2048});
        v.push_back({"spiral2048", testing_support::spiralPage(2048), 1, 1});
        v.push_back({"maze2047", testing_support::randomMazePage(2047, 1), 1, 1});
        v.push_back({"boxes700", boxesPage(), 0, 0});
        return v;
    }();
    return all;
}

const TColor kColours[2] = {kWhite, rgb(254, 1, 1)};

void oursFill(benchmark::State& state, int which)
{
    // A reference, not a copy: the colour left here is what the next repetition finds.
    Image& img = images()[std::size_t(which)];
    int turn = 0;
    for (auto _ : state) {
        // Alternating colours refills the same region each time, with no reset.
        benchmark::DoNotOptimize(surfaceFill(img.page, img.seedX, img.seedY, kColours[turn], kColours[1 - turn]));
        turn = 1 - turn;
    }
    if (turn) // leave the page as it was for the next benchmark
        surfaceFill(img.page, img.seedX, img.seedY, kColours[1], kColours[0]);
}

void opencvFill(benchmark::State& state, int which)
{
    const Image& img = images()[std::size_t(which)];
    // A copy made for each run, so the shared page keeps its colours and nothing has to be put
    // back afterwards. It is copied row by row, so the two row strides need not agree.
    cv::Mat mat(img.page.height(), img.page.width(), CV_8UC3);
    for (int y = 0; y < mat.rows; ++y)
        std::memcpy(mat.ptr(y), img.page.row(y), std::size_t(mat.cols) * 3);
    // The same two colours as kColours, but in OpenCV's blue, green, red order: rgb(254, 1, 1)
    // becomes (1, 1, 254).
    const cv::Scalar colours[2] = {cv::Scalar(255, 255, 255), cv::Scalar(1, 1, 254)};
    int turn = 0;
    for (auto _ : state) {
        // The two empty scalars are the allowed differences below and above, both zero, so only
        // pixels of exactly the seed's colour are filled.
        benchmark::DoNotOptimize(cv::floodFill(mat, cv::Point(img.seedX, img.seedY), colours[1 - turn], nullptr,
                                               cv::Scalar(), cv::Scalar(), 4));
        turn = 1 - turn;
    }
}

void memsetFill(benchmark::State& state, int which)
{
    const Image& img = images()[std::size_t(which)];
    // Pixel bytes alone, without row padding: 4096 * 4096 * 3 = 50,331,648 for the white page.
    std::vector<std::uint8_t> bytes(std::size_t(img.page.width()) * std::size_t(img.page.height()) * 3);
    int turn = 0;
    for (auto _ : state) {
        std::memset(bytes.data(), turn ? 0xFE : 0xFF, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        // Makes the compiler assume the bytes are read, so that it can't drop the memset as a dead
        // store.
        benchmark::ClobberMemory();
        turn = 1 - turn;
    }
}

std::string decodeFile()
{
    // The file is written on the first call and later calls only return its path. The process id
    // in the name keeps simultaneous runs from sharing a file.
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / ("pimbola-bench-" + std::to_string(getpid()) + ".bmp")).string();
        Bitmap page = testing_support::whitePage(4096, 4096);
        // Each pixel has one of its three bytes replaced, and which one moves on with x + y. At x
        // = 300, y = 5 it is byte 305 % 3 = 2, set to the low eight bits of 300 ^ 5 = 297, which
        // is 41.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                page.row(y)[3 * x + (x + y) % 3] = std::uint8_t(x ^ y);
        writeBmpFile(page, p);
        return p;
    }();
    return path;
}

void oursDecode(benchmark::State& state)
{
    // Fetched before the loop, because the first call also creates the file and that must not be
    // timed.
    const std::string path = decodeFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(readBmpFile(path));
}

void qimageDecode(benchmark::State& state)
{
    const QString path = QString::fromStdString(decodeFile());
    for (auto _ : state) {
        QImage image(path);
        // constBits rather than bits, which could detach and add a copy to the timing.
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<RatioReporter::Comparison> comparisons;
    for (int i = 0; i < int(images().size()); ++i) {
        const std::string name = images()[std::size_t(i)].name;
        benchmark::RegisterBenchmark(("fill/ours/" + name).c_str(), oursFill, i)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("fill/opencv/" + name).c_str(), opencvFill, i)->Unit(benchmark::kMillisecond);
        // Both strings must equal the registered names exactly, since the reporter looks the
        // medians up by name.
        comparisons.push_back({"fill/ours/" + name, "fill/opencv/" + name});
        // On this page the fill covers every pixel, so it writes as many bytes as the memset.
        if (name == "white4096") {
            benchmark::RegisterBenchmark(("fill/memset/" + name).c_str(), memsetFill, i)->Unit(benchmark::kMillisecond);
            comparisons.push_back({"fill/ours/" + name, "fill/memset/" + name});
        }
    }
    benchmark::RegisterBenchmark("decode/ours/bmp4096", oursDecode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decode/qimage/bmp4096", qimageDecode)->Unit(benchmark::kMillisecond);
    comparisons.push_back({"decode/ours/bmp4096", "decode/qimage/bmp4096"});

    const int status = runWithRatios(argc, argv, comparisons);
    // Must come after the runs, which read the file. If a filter left out both decode benchmarks,
    // this call creates the file first and then removes it.
    std::filesystem::remove(decodeFile());
    return status;
}
