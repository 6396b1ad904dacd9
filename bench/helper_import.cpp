// Importing through helper processes: wall and CPU time (this process and its helpers)
// and the peak resident memory of them all together, with one helper and with two.
//   helper_import book RUNS FILE...   the files with one helper, then with two, RUNS times
//   helper_import small RUNS FILE     one small picture through a helper, against the
//                                     same page made in this process (what a helper adds)
// Every figure is a median; the runs of the compared cases are interleaved.
#include "import/helper_location.h"
#include "import/importer.h"
#include "import/helper/page_making.h"
#include "import/helper/picture_files.h"
#include "raster/bmp_codec.h"
#include "support/bytes.h"
#include "support/import_helpers.h"
#include "support/resident_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double wallS = 0, cpuS = 0, peakMib = 0;
};

double cpuSeconds()
{
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(self.ru_utime) + s(self.ru_stime) + s(children.ru_utime) + s(children.ru_stime);
}

// This process's resident memory and its helpers', in KiB.
long treeKib()
{
    long total = testing_support::residentKib(::getpid());
    for (const pid_t child : testing_support::childProcesses())
        total += std::max(0L, testing_support::residentKib(child));
    return total;
}

// Runs `work`, sampling the memory of the whole tree every few milliseconds.
Figures measure(const std::function<void()>& work)
{
    std::atomic<bool> done = false;
    long peak = 0;
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak, treeKib());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const double cpu = cpuSeconds();
    const auto start = Clock::now();
    work();
    Figures f;
    f.wallS = std::chrono::duration<double>(Clock::now() - start).count();
    f.cpuS = cpuSeconds() - cpu;
    done = true;
    sampler.join();
    f.peakMib = double(peak) / 1024;
    return f;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int importOnce(const QStringList& files, int helpers)
{
    testing_support::TempDir out;
    const QString folder = QString::fromStdString(out.path().string());
    importer::Outcome outcome;
    const std::unique_ptr<importer::ImportJob> job = importer::startImport(files, folder, {}, helpers);
    while (job->makeNextPage(outcome)) {
    }
    if (!outcome.failures.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(outcome.failures.join(u'\n')));
    return int(outcome.written.size());
}

int book(int runs, const QStringList& files)
{
    std::vector<Figures> one, two;
    int pages = 0;
    for (int run = 0; run < runs; ++run)
        for (int helpers : {1, 2})
            (helpers == 1 ? one : two).push_back(measure([&] { pages = importOnce(files, helpers); }));
    const auto med = [](const std::vector<Figures>& all, double Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : all)
            v.push_back(f.*field);
        return median(v);
    };
    std::printf("| import of %d pages | wall s | CPU s | CPU / wall | peak MiB (all processes) |\n", pages);
    std::printf("|---|---:|---:|---:|---:|\n");
    for (const auto& [name, all] : {std::pair{"one helper", &one}, std::pair{"two helpers", &two}})
        std::printf("| %s | %.2f | %.2f | %.2f | %.0f |\n", name, med(*all, &Figures::wallS), med(*all, &Figures::cpuS),
                    med(*all, &Figures::cpuS) / med(*all, &Figures::wallS), med(*all, &Figures::peakMib));
    std::printf("\ntwo helpers' wall time / one helper's: %.2f (target at most 0.6)\n",
                med(two, &Figures::wallS) / med(one, &Figures::wallS));
    return 0;
}

// The same page made here, read from the same file: decoding and page-making alone.
void inThisProcess(const QString& path, const QString& folder)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QImage picture = importer::PictureFile::open(file, QFileInfo(path).suffix())->page(0, 1400);
    raster::writeBmpFile(importer::colouringPage(picture), QDir(folder).filePath(QStringLiteral("page.bmp")).toStdString());
}

int small(int runs, const QString& path)
{
    std::vector<double> helper, here;
    testing_support::TempDir out;
    for (int run = 0; run < runs; ++run) {
        helper.push_back(measure([&] { importOnce({path}, 1); }).wallS * 1000);
        here.push_back(measure([&] { inThisProcess(path, QString::fromStdString(out.path().string())); }).wallS * 1000);
    }
    std::printf("| a small picture | ms |\n|---|---:|\n");
    std::printf("| through a helper | %.1f |\n| in this process | %.1f |\n", median(helper), median(here));
    std::printf("\nthe helper adds %.1f ms (ratio %.2f)\n", median(helper) - median(here), median(helper) / median(here));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: helper_import book|small RUNS FILE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    importer::setHelperFolder(QStringLiteral(PIMBOLA_IMPORT_HELPER_DIR));
    const std::string what = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    QStringList files;
    for (int i = 3; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    if (what == "book")
        return book(runs, files);
    if (what == "small")
        return small(runs, files.first());
    return 2;
}
