// Drives the real program on a real X server with seeded random input for a given
// time: swatch clicks with the sound on and off, page clicks anywhere in the view,
// page steps both ways, saves through the save dialog under new and used names, the
// about window opened and closed. After every action the window must answer a ping.
// It counts error boxes (only clicks on pages that are no bitmap may raise one),
// checks every saved file against the screen, samples the resident memory, and times
// each action from the input to the last change drawn on screen.
//
// Usage: soak_driver PROGRAM MINUTES SEED [--rss-log FILE] [--max-growth-kib N]
//        [--warmup-minutes W] [--skip KIND,...]
// KIND is one of swatch, page, next, prev, sound, save, about; a skipped kind's share
// goes to the others.
// PROGRAM stands in its program folder; the driver starts it there and ends it with
// its exit button. Exit status 0 when every check held.
#include "raster/ascii.h"
#include "raster/bmp_codec.h"
#include "raster/error.h"
#include "support/resident_memory.h"
#include "x_client.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using soak::Clock;
using soak::kDialogTitle;
using soak::kHelpTitle;
using soak::kMainTitle;
using testing_support::residentKib;

namespace {

// The main window's layout, in client coordinates.
constexpr int kView[4] = {184, 16, 700, 700}; // left, top, width, height
constexpr int kSwatchColumns[2] = {8, 88}, kSwatchRows = 10, kSwatchPitch = 80, kSwatchSize = 70;
constexpr int kPrev[2] = {396, 780}, kNext[2] = {436, 780}, kSave[2] = {764, 780}, kHelp[2] = {624, 780},
              kSound[2] = {490, 780}, kExit[2] = {916, 780};
constexpr int kAside[2] = {890, 730}; // the window's background: the brush leaves the view

struct Options {
    std::string program, rssLog;
    double minutes = 2, warmupMinutes = -1;
    unsigned seed = 1;
    long maxGrowthKib = -1;
    std::vector<std::string> skip; // kinds of action left out, to find which one does harm
};

// The kinds of action, by the names --skip takes, and their shares of a hundred draws.
struct ActionKind {
    const char* name;
    int share;
};
constexpr ActionKind kActions[] = {
    {"swatch", 25}, {"page", 35}, {"next", 10}, {"prev", 10}, {"sound", 5}, {"save", 10}, {"about", 5},
};

bool isBitmapPage(const std::string& name)
{
    return raster::asciiLower(fs::path(name).extension().string()) == ".bmp";
}

// The pages in the order the program shows them: names without letter case, ties by bytes.
std::vector<std::string> pagesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "Images"))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            names.push_back(entry.path().filename().string());
    const auto lower = raster::asciiLower;
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const std::string la = lower(a), lb = lower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

struct Timing {
    long count = 0, overFrame = 0;
    double worstMs = 0;
    std::vector<double> all;
};

class Soak {
public:
    explicit Soak(const Options& o) : opt_(o), folder_(fs::absolute(o.program).parent_path()), random_(o.seed) {}

    int run()
    {
        pages_ = pagesOf(folder_);
        start();
        const auto begin = Clock::now();
        const auto end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opt_.minutes * 60));
        const double warmup = opt_.warmupMinutes >= 0 ? opt_.warmupMinutes : opt_.minutes / 5;
        const auto warmEnd = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(warmup * 60));
        rssStart_ = residentKib(pid_);
        sampleRss(begin);
        auto nextSample = begin + 5s;
        while (Clock::now() < end && failures_.empty()) {
            act();
            if (Clock::now() >= nextSample) {
                const long kib = sampleRss(begin);
                if (Clock::now() >= warmEnd) {
                    if (rssWarm_ < 0)
                        rssWarm_ = kib;
                    rssMaxAfterWarm_ = std::max(rssMaxAfterWarm_, kib);
                } else if (Clock::now() >= warmEnd - 60s) {
                    rssWarmPeak_ = std::max(rssWarmPeak_, kib);
                }
                nextSample += 5s;
            }
        }
        rssEnd_ = residentKib(pid_);
        if (rssWarm_ < 0)
            rssWarm_ = rssEnd_;
        if (rssWarmPeak_ < 0)
            rssWarmPeak_ = rssWarm_;
        finish();
        report(Clock::now() - begin);
        return failures_.empty() ? 0 : 1;
    }

private:
    void fail(const std::string& what)
    {
        if (failures_.size() < 20)
            failures_.push_back(what);
    }

    int rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    int sx(int x) const { return originX_ + x; }
    int sy(int y) const { return originY_ + y; }

    void start()
    {
        pid_ = fork();
        if (pid_ == 0) {
            fs::current_path(folder_);
            execl(opt_.program.c_str(), opt_.program.c_str(), nullptr);
            _exit(127);
        }
        const auto shown = x_.waitForMapped([](const soak::TopLevel& t) { return t.title == kMainTitle; }, 120s);
        if (!shown)
            throw std::runtime_error("the main window never showed");
        main_ = shown->id;
        x_.watchDamage(main_);
        if (!x_.ping(main_, 60s))
            throw std::runtime_error("the main window does not answer");
        // The program maps its window and then centres it: only once it has answered
        // is the move done (the server takes a client's requests in order). Read any
        // earlier, on a busy machine, the origin was the corner and every click missed.
        x_.originOf(main_, originX_, originY_);
        x_.settle(200ms, 5s);
    }

    // The input, then the window's answer and the drawing it caused; returns the time
    // from the input to the last change drawn, or to the answer when nothing changed.
    double timed(const std::function<void()>& input)
    {
        const auto t0 = Clock::now();
        input();
        if (!x_.ping(main_, 30s)) {
            fail("the window stopped answering after " + lastAction_);
            return 0;
        }
        const auto answered = Clock::now();
        x_.settle(40ms, 3s);
        const auto shown = std::max(answered, x_.lastDamage());
        return std::chrono::duration<double, std::milli>(shown - t0).count();
    }

    void record(const std::string& kind, double ms, bool opensWindow)
    {
        if (getenv("SOAK_VERBOSE"))
            std::fprintf(stderr, "%s %.1f ms\n", kind.c_str(), ms);
        ++done_[kind];
        if (opensWindow)
            return;
        Timing& t = timing_[kind];
        ++t.count;
        t.overFrame += ms > 16.0;
        t.worstMs = std::max(t.worstMs, ms);
        t.all.push_back(ms);
    }

    // One draw picks a kind by its share; a kind left out draws again.
    std::string pickKind()
    {
        for (;;) {
            int pick = rand(100);
            for (const ActionKind& k : kActions) {
                if (pick < k.share) {
                    if (std::find(opt_.skip.begin(), opt_.skip.end(), k.name) == opt_.skip.end())
                        return k.name;
                    break;
                }
                pick -= k.share;
            }
        }
    }

    void act()
    {
        const std::string kind = pickKind();
        if (kind == "swatch")
            swatchClick();
        else if (kind == "page")
            pageClick();
        else if (kind == "next")
            step(true);
        else if (kind == "prev")
            step(false);
        else if (kind == "sound")
            simple("sound toggle", kSound[0], kSound[1]);
        else if (kind == "save")
            save();
        else
            about();
        closeUnexpectedBoxes();
    }

    void swatchClick()
    {
        lastAction_ = "a swatch click";
        const int left = kSwatchColumns[rand(2)], top = 8 + kSwatchPitch * rand(kSwatchRows);
        const int cx = left + 5 + rand(kSwatchSize - 10), cy = top + 5 + rand(kSwatchSize - 10);
        record("swatch", timed([&] { x_.click(sx(cx), sy(cy)); }), false);
    }

    void simple(const char* kind, int cx, int cy)
    {
        lastAction_ = kind;
        record(kind, timed([&] { x_.click(sx(cx), sy(cy)); }), false);
    }

    void pageClick()
    {
        lastAction_ = "a page click";
        const int cx = kView[0] + rand(kView[2]), cy = kView[1] + rand(kView[3]);
        const bool bitmap = isBitmapPage(pages_[std::size_t(page_)]);
        const double ms = timed([&] { x_.click(sx(cx), sy(cy)); });
        if (!bitmap) {
            // Only bitmaps can be coloured: the click is refused with an error box.
            const auto box = x_.waitForMapped([](const soak::TopLevel& t) { return t.title == "pimbola"; }, 10s);
            if (box) {
                ++expectedBoxes_;
                closeAndWait(box->id);
            } else {
                fail("no error box after a click on " + pages_[std::size_t(page_)]);
            }
        }
        record(bitmap ? "page click" : "page click (error box)", ms, !bitmap);
    }

    void step(bool forward)
    {
        const int n = int(pages_.size());
        page_ = forward ? (page_ + 1) % n : (page_ + n - 1) % n;
        if (forward)
            simple("next page", kNext[0], kNext[1]);
        else
            simple("previous page", kPrev[0], kPrev[1]);
    }

    void closeAndWait(Window w)
    {
        x_.closeWindow(w);
        const auto until = Clock::now() + 10s;
        while (x_.isMapped(w) && Clock::now() < until)
            x_.settle(5ms, 5ms);
        if (x_.isMapped(w))
            fail("a window did not close");
    }

    void about()
    {
        lastAction_ = "the about window";
        const double ms = timed([&] { x_.click(sx(kHelp[0]), sy(kHelp[1])); });
        const auto help = x_.waitForMapped([](const soak::TopLevel& t) { return t.title == kHelpTitle; }, 10s);
        if (!help) {
            fail("the about window did not open; windows shown:" + unclaimedTitles());
            return;
        }
        closeAndWait(help->id);
        record("about window", ms, true);
    }

    void save()
    {
        if (!isBitmapPage(pages_[std::size_t(page_)])) {
            pageClick();
            return;
        }
        lastAction_ = "a save";
        x_.moveTo(sx(kAside[0]), sy(kAside[1]));
        x_.ping(main_, 30s);
        x_.settle(600ms, 2s);
        const std::vector<std::uint32_t> shown = x_.grab(sx(kView[0]), sy(kView[1]), kView[2], kView[3]);
        // Names from a small pool: early saves make files, later ones replace them.
        const std::string name = "soak" + std::to_string(rand(12));
        const fs::path file = folder_ / "Save" / (name + ".bmp");

        const bool existed = fs::exists(file);
        const double ms = timed([&] { x_.click(sx(kSave[0]), sy(kSave[1])); });
        const auto dialog = x_.waitForMapped(
            [](const soak::TopLevel& t) { return t.title != kMainTitle && t.title != kHelpTitle && t.title != kDialogTitle; }, 10s);
        if (!dialog) {
            fail("the save dialog did not open; windows shown:" + unclaimedTitles());
            return;
        }
        x_.focus(dialog->id);
        x_.ping(dialog->id, 10s);
        x_.key("a", true);
        x_.type(name);
        x_.key("Return");
        const auto until = Clock::now() + 10s;
        while (x_.isMapped(dialog->id) && Clock::now() < until)
            x_.settle(5ms, 5ms);
        if (x_.isMapped(dialog->id)) {
            fail("the save dialog did not close");
            x_.closeWindow(dialog->id);
            return;
        }
        if (!x_.ping(main_, 30s))
            fail("the window stopped answering after a save");
        record(existed ? "save (replacing)" : "save (new name)", ms, true);
        checkSaved(file, shown);
    }

    void checkSaved(const fs::path& file, const std::vector<std::uint32_t>& shown)
    {
        ++saves_;
        raster::Bitmap saved;
        try {
            saved = raster::readBmpFile(file.string());
        } catch (const raster::Error& e) {
            fail(file.filename().string() + " is no valid BMP: " + e.what());
            return;
        }
        // The page stands centred in the view, cut on both sides when larger.
        const int ox = (kView[2] - saved.width()) / 2, oy = (kView[3] - saved.height()) / 2;
        long differ = 0;
        for (int y = std::max(0, -oy); y < saved.height() && y + oy < kView[3]; ++y)
            for (int x = std::max(0, -ox); x < saved.width() && x + ox < kView[2]; ++x)
                differ += (saved.pixel(x, y) & 0xFFFFFF) != raster::TColor(swapRB(shown[std::size_t((y + oy) * kView[2] + x + ox)]));
        if (differ)
            fail(file.filename().string() + " differs from the screen in " + std::to_string(differ) + " pixels");
    }

    // Screen pixels are 0xRRGGBB; page colours are 0x00BBGGRR.
    static std::uint32_t swapRB(std::uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

    // Windows that showed and nobody waited for, closed again, as " \"title\"" each.
    std::string unclaimedTitles()
    {
        std::string seen;
        for (const soak::TopLevel& t : x_.takeUnclaimed()) {
            seen += " \"" + t.title + "\"";
            closeAndWait(t.id);
        }
        return seen;
    }

    void closeUnexpectedBoxes()
    {
        for (const soak::TopLevel& t : x_.takeUnclaimed()) {
            ++unexpectedBoxes_;
            fail("an unexpected window \"" + t.title + "\" after " + lastAction_);
            closeAndWait(t.id);
        }
    }

    long sampleRss(Clock::time_point begin)
    {
        const long kib = residentKib(pid_);
        if (!opt_.rssLog.empty()) {
            std::ofstream log(opt_.rssLog, std::ios::app);
            log << std::chrono::duration<double>(Clock::now() - begin).count() << ' ' << actions() << ' ' << kib << '\n';
        }
        return kib;
    }

    long actions() const
    {
        long n = 0;
        for (const auto& [kind, count] : done_)
            n += count;
        return n;
    }

    void finish()
    {
        lastAction_ = "the exit button";
        x_.moveTo(sx(kExit[0]), sy(kExit[1]));
        x_.click(sx(kExit[0]), sy(kExit[1]));
        int status = 0;
        const auto until = Clock::now() + 120s;
        pid_t ended = 0;
        while ((ended = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < until)
            x_.settle(20ms, 20ms);
        if (ended == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            fail("the program did not end after its exit button");
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fail("the program ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
        }
        if (opt_.maxGrowthKib >= 0 && growthKib() > opt_.maxGrowthKib)
            fail("resident memory grew by " + std::to_string(growthKib()) + " KiB after warm-up");
    }

    // Growth is measured from the highest sample of the warm-up's last minute: the
    // resident size swings by a page or two with what is on screen (a coloured page
    // holds more than a fresh one, a photo more than a drawing), and a first sample
    // taken low in that swing would count the swing as growth.
    long growthKib() const { return std::max(rssEnd_, rssMaxAfterWarm_) - rssWarmPeak_; }

    void report(Clock::duration took)
    {
        std::printf("soak: %.1f minutes, seed %u, %ld actions\n", std::chrono::duration<double>(took).count() / 60,
                    opt_.seed, actions());
        for (const auto& [kind, count] : done_)
            std::printf("  %-24s %6ld\n", kind.c_str(), count);
        std::printf("resident memory: start %ld KiB, after warm-up %ld KiB (highest in its last minute %ld KiB), highest after warm-up %ld KiB, end %ld KiB (%+ld KiB growth)\n",
                    rssStart_, rssWarm_, rssWarmPeak_, rssMaxAfterWarm_, rssEnd_, growthKib());
        std::printf("error boxes: %ld expected (clicks on pages that are no bitmap), %ld unexpected; %ld saved files checked against the screen\n",
                    expectedBoxes_, unexpectedBoxes_, saves_);
        std::printf("input to screen (ms)         count  median    p99  worst  over 16 ms\n");
        for (auto& [kind, t] : timing_) {
            std::sort(t.all.begin(), t.all.end());
            auto at = [&](double q) { return t.all.empty() ? 0.0 : t.all[std::size_t(q * double(t.all.size() - 1))]; };
            std::printf("  %-24s %6ld %7.1f %6.1f %6.1f %6ld\n", kind.c_str(), t.count, at(0.5), at(0.99), t.worstMs, t.overFrame);
        }
        for (const std::string& f : failures_)
            std::printf("FAIL: %s\n", f.c_str());
    }

    Options opt_;
    fs::path folder_;
    std::mt19937 random_;
    soak::XClient x_;
    pid_t pid_ = 0;
    Window main_ = 0;
    int originX_ = 0, originY_ = 0;
    std::vector<std::string> pages_;
    int page_ = 0;
    std::string lastAction_;
    std::map<std::string, long> done_;
    std::map<std::string, Timing> timing_;
    long expectedBoxes_ = 0, unexpectedBoxes_ = 0, saves_ = 0;
    long rssStart_ = -1, rssWarm_ = -1, rssWarmPeak_ = -1, rssMaxAfterWarm_ = -1, rssEnd_ = -1;
    std::vector<std::string> failures_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROGRAM MINUTES SEED [--rss-log FILE] [--max-growth-kib N] [--warmup-minutes W] [--skip KIND,...]\n", argv[0]);
        return 2;
    }
    Options o;
    o.program = fs::absolute(argv[1]).string();
    o.minutes = std::stod(argv[2]);
    o.seed = unsigned(std::stoul(argv[3]));
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--rss-log")
            o.rssLog = argv[i + 1];
        else if (flag == "--max-growth-kib")
            o.maxGrowthKib = std::stol(argv[i + 1]);
        else if (flag == "--warmup-minutes")
            o.warmupMinutes = std::stod(argv[i + 1]);
        else if (flag == "--skip") {
            for (std::stringstream names(argv[i + 1]); names.good();) {
                std::string name;
                std::getline(names, name, ',');
                const bool known = std::any_of(std::begin(kActions), std::end(kActions),
                                               [&](const ActionKind& k) { return name == k.name; });
                if (!known) {
                    std::fprintf(stderr, "unknown action to skip: %s\n", name.c_str());
                    return 2;
                }
                o.skip.push_back(name);
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    if (o.skip.size() >= std::size(kActions)) {
        std::fprintf(stderr, "every kind of action is skipped\n");
        return 2;
    }
    try {
        return Soak(o).run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAIL: %s\n", e.what());
        return 1;
    }
}
