// A whole-page fill as the child sees it, from the click to the repainted view,
// against the same fill alone in the raster layer. Run it on a real display (or Xvfb).
#include "app/application.h"
#include "controls/picture_control.h"
#include "main/main_window.h"
#include "raster/bmp_codec.h"
#include "raster/fill.h"
#include "ratio_reporter.h"
#include "support/bytes.h"
#include "support/mazes.h"

#include <QCursor>
#include <QTest>
#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr raster::TColor kColours[2] = {raster::kWhite, raster::rgb(254, 1, 1)};

// Counts the page view's paints, so a click is timed until the view has painted.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void clickToRepaint(benchmark::State& state)
{
    testing_support::TempDir folder;
    for (const char* sub : {"Images", "Voices", "Save"})
        std::filesystem::create_directory(folder / sub);
    raster::writeBmpFile(testing_support::whitePage(700, 700), (folder / "Images/page.bmp").string());
    TfmMain window(QString::fromStdString(folder.path().string()) + '/');
    window.showCentred();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("the window never showed");
        return;
    }
    PaintCounter counter;
    window.imgRuvaruzor->installEventFilter(&counter);
    const QPoint at(350, 350);
    QCursor::setPos(window.imgRuvaruzor->mapToGlobal(at));
    int turn = 0;
    for (auto _ : state) {
        window.PaintColor = kColours[1 - turn];
        const int before = counter.paints;
        QTest::mouseClick(window.imgRuvaruzor, Qt::LeftButton, {}, at);
        while (counter.paints == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        turn = 1 - turn;
    }
}

void fillAlone(benchmark::State& state)
{
    raster::Bitmap page = testing_support::whitePage(700, 700);
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raster::surfaceFill(page, 350, 350, kColours[turn], kColours[1 - turn]));
        turn = 1 - turn;
    }
}

} // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    benchmark::RegisterBenchmark("click/window/page700", clickToRepaint)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fill/raster/page700", fillAlone)->Unit(benchmark::kMillisecond);
    return runWithRatios(argc, argv, {{"click/window/page700", "fill/raster/page700"}});
}
