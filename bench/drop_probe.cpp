// Drops files onto the real program's window on a real X server and watches it while
// the pages are made: every 150 ms a swatch click, timed from the click to the change
// drawn on screen (X DAMAGE), and a _NET_WM_PING round trip; the program's resident
// memory; when its progress dialog appears, and when it goes.
//
// Usage: drop_probe [--cancel-after N] [--screenshot FILE] PROGRAM DROP_FILES FILE...
//   PROGRAM      the program in its program folder (it is started there, and ended)
//   DROP_FILES   the drop client of the end-to-end tests (tests/e2e/drop_files.cpp)
//   --cancel-after N   presses Escape in the progress dialog once N new pages are there
//   --screenshot FILE  the screen a moment after the progress dialog appeared
// Prints one line of figures; exit status 0 when the import ended and the window
// answered throughout.
#include "soak/x_client.h"
#include "support/resident_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using soak::Clock;
using soak::kDialogTitle;
using soak::kMainTitle;
using testing_support::residentKib;

namespace {

constexpr int kSwatches[2][2] = {{118, 198}, {118, 598}}; // red and green, client coordinates
constexpr int kPageMiddle[2] = {534, 366};
constexpr int kExit[2] = {916, 780};

struct Pages {
    int visible = 0, hidden = 0;
};

Pages pagesIn(const fs::path& folder)
{
    Pages p;
    for (const auto& entry : fs::directory_iterator(folder))
        ++(entry.path().filename().string().front() == '.' ? p.hidden : p.visible);
    return p;
}

pid_t start(const std::vector<std::string>& command, const fs::path& folder)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv;
        for (const std::string& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv)
{
    int cancelAfter = -1;
    std::string screenshot;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        const std::string option = argv[i];
        if (option == "--cancel-after")
            cancelAfter = std::atoi(argv[i + 1]);
        else if (option == "--screenshot")
            screenshot = argv[i + 1];
    }
    if (argc - i < 3) {
        std::fprintf(stderr, "usage: drop_probe [--cancel-after N] [--screenshot FILE] PROGRAM DROP_FILES FILE...\n");
        return 2;
    }
    const fs::path program = fs::absolute(argv[i]);
    const std::string dropFiles = argv[i + 1];
    std::vector<std::string> drop = {dropFiles};
    for (int f = i + 2; f < argc; ++f)
        drop.push_back(fs::absolute(argv[f]).string());
    const fs::path images = program.parent_path() / "Images";

    soak::XClient x;
    const pid_t pid = start({program.string()}, program.parent_path());
    const auto main = x.waitForMapped([](const soak::TopLevel& t) { return t.title == kMainTitle; }, 30s);
    if (!main) {
        std::fprintf(stderr, "the main window did not appear\n");
        return 1;
    }
    std::this_thread::sleep_for(500ms); // placed and drawn
    int ox = 0, oy = 0;
    x.originOf(main->id, ox, oy);
    x.watchDamage(main->id);
    x.moveTo(ox + kPageMiddle[0], oy + kPageMiddle[1]);
    x.settle(100ms, 2s);
    const Pages before = pagesIn(images);
    const long rssBefore = residentKib(pid);

    const auto dropped = Clock::now();
    int status = 0;
    waitpid(start(drop, {}), &status, 0);

    std::vector<double> clicks, pings;
    long rssMax = rssBefore;
    int unanswered = 0, swatch = 0;
    Window dialog = 0;
    Clock::time_point dialogShown{}, dialogGone{}, cancelled{};
    bool shot = screenshot.empty();
    while (Clock::now() - dropped < 600s) {
        for (const soak::TopLevel& t : x.takeUnclaimed())
            if (t.title == kDialogTitle && !dialog) {
                dialog = t.id;
                dialogShown = Clock::now();
            }
        if (dialog && !x.isMapped(dialog)) {
            dialogGone = Clock::now();
            break;
        }
        if (!shot && dialog && Clock::now() - dialogShown > 1500ms) {
            shot = std::system(("import -window root '" + screenshot + "'").c_str()) == 0;
        }
        if (cancelAfter >= 0 && dialog && cancelled == Clock::time_point{}
            && pagesIn(images).visible - before.visible >= cancelAfter) {
            x.focus(dialog);
            x.key("Escape");
            cancelled = Clock::now();
            continue;
        }
        // A swatch click: from the button's release to the brush drawn in its colour.
        const int* at = kSwatches[swatch++ % 2];
        x.moveTo(ox + at[0], oy + at[1]);
        x.settle(20ms, 1s);
        const auto clicked = Clock::now();
        x.click(ox + at[0], oy + at[1]);
        if (x.waitForDamage(clicked, 5s))
            clicks.push_back(ms(x.lastDamage() - clicked));
        else
            ++unanswered;
        x.settle(30ms, 1s);
        const auto pinged = Clock::now();
        if (x.ping(main->id, 5s))
            pings.push_back(ms(Clock::now() - pinged));
        else
            ++unanswered;
        rssMax = std::max(rssMax, residentKib(pid));
        std::this_thread::sleep_for(150ms);
    }
    x.settle(300ms, 5s);
    rssMax = std::max(rssMax, residentKib(pid));
    const long rssAfter = residentKib(pid);
    const Pages after = pagesIn(images);

    x.click(ox + kExit[0], oy + kExit[1]);
    waitpid(pid, &status, 0);

    std::printf("pages %d, hidden files %d, dialog after %.0f ms, import %.1f s", after.visible - before.visible,
                after.hidden, dialog ? ms(dialogShown - dropped) : -1.0,
                dialogGone == Clock::time_point{} ? -1.0 : ms(dialogGone - dropped) / 1000);
    if (cancelled != Clock::time_point{})
        std::printf(", Escape to dialog gone %.0f ms", ms(dialogGone - cancelled));
    std::printf(", clicks %zu: median %.1f ms, 95%% %.1f ms, max %.1f ms; ping max %.1f ms; unanswered %d;"
                " resident MiB: before %.0f, max %.0f, after %.0f\n",
                clicks.size(), percentile(clicks, 0.5), percentile(clicks, 0.95), percentile(clicks, 1.0),
                percentile(pings, 1.0), unanswered, rssBefore / 1024.0, rssMax / 1024.0, rssAfter / 1024.0);
    return dialogGone != Clock::time_point{} && unanswered == 0 ? 0 : 1;
}
