// The import helper: makes pages of one picture file that the program opened and
// handed over, inside a cell it enters before reading a byte (confinement.h), and
// sends their masks back over a pipe (import/helper_protocol.h). One helper per
// picture, or per run of pages of a PDF; the program ends it whenever it likes, and
// ends it when it falls silent (heartbeat.h says when it speaks up while it works).
//
//   pimbola-import --parent PID [--count] --first N --pages K --side S --suffix EXT --cpu-seconds T
//
// Descriptor 3 is the picture, 4 the pipe back. --count: first the file's page count.
// It ends on its own once nobody reads the pipe: the program has ended.
#include "confinement.h"
#include "descriptor_device.h"
#include "heartbeat.h"
#include "import/helper_protocol.h"
#include "opened_first.h"
#include "page_making.h"
#include "picture_files.h"
#include "unsplit_work.h"
#ifdef PIMBOLA_RULE_BREAKING
#include "rule_breaking.h"
#endif

#include <QGuiApplication>

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>

namespace {

using namespace importer;
using protocol::Reason;

struct Arguments {
    long parent = 0;
    bool count = false;
    int first = 0, pages = 0, side = 0;
    unsigned long cpuSeconds = 0;
    QString suffix;
    int landlockVersion = confinement::kernelLandlockVersion();
};

bool parse(int argc, char** argv, Arguments& a)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--count") {
            a.count = true;
            continue;
        }
        if (i + 1 == argc)
            return false;
        const char* value = argv[++i];
        if (option == "--suffix")
            a.suffix = QString::fromUtf8(value);
        else if (option == "--parent")
            a.parent = std::atol(value);
        else if (option == "--first")
            a.first = std::atoi(value);
        else if (option == "--pages")
            a.pages = std::atoi(value);
        else if (option == "--side")
            a.side = std::atoi(value);
        else if (option == "--cpu-seconds")
            a.cpuSeconds = std::strtoul(value, nullptr, 10);
#ifdef PIMBOLA_RULE_BREAKING
        else if (option == "--landlock-version") // the cell as an older kernel gives it
            a.landlockVersion = std::min(a.landlockVersion, std::atoi(value));
#endif
        else
            return false;
    }
    return a.parent > 0 && a.first >= 0 && a.pages >= 0 && a.side > 0 && a.cpuSeconds > 0;
}

// Ends without the C++ runtime's exit work: nothing is left to flush, and a leak
// checker's end-of-run scan would need what the cell forbids.
[[noreturn]] void end(int code)
{
    std::fflush(stderr);
    ::_exit(code);
}

// Sends one message, whole, the heartbeat's never in the middle of it. Ends the helper
// when the program is gone.
void send(const protocol::Message& message)
{
    if (!heartbeat::sendBetweenBeats(protocol::kResultFd, message))
        end(0);
}

void sendFailure(int page, Reason reason, std::uint32_t width = 0, std::uint32_t height = 0)
{
    send({.kind = protocol::Kind::Failure, .page = std::uint32_t(page), .width = width, .height = height, .reason = reason});
}

// Runs `make` and reports what failed as the reason for `page`. False when it failed.
template <typename Make>
bool reported(int page, Make make)
{
    try {
        make();
        return true;
    } catch (const PictureError& e) {
        sendFailure(page, e.reason, e.first, e.second);
    } catch (const std::bad_alloc&) {
        sendFailure(page, Reason::OutOfMemory);
    } catch (...) {
        sendFailure(page, Reason::Failed);
    }
    return false;
}

void makePages(const Arguments& a)
{
    DescriptorDevice file(protocol::kPictureFd);
    std::unique_ptr<PictureFile> picture;
    if (!reported(a.first, [&] { picture = PictureFile::open(file, a.suffix); })) {
        for (int page = a.first + 1; page < a.first + a.pages; ++page)
            sendFailure(page, Reason::Failed);
        return;
    }
    if (a.count)
        send({.kind = protocol::Kind::Count, .pageCount = std::uint32_t(picture->pageCount())});
    const int measuring = lineart::workingSize(1, 1, a.side).width;
    const int last = std::min(a.first + a.pages, picture->pageCount());
    for (int page = a.first; page < last; ++page) {
        lineart::Plane mask;
        if (!reported(page, [&] { mask = colouringMask(picture->page(page, measuring), a.side); }))
            continue;
        if (mask.width <= 0 || mask.height <= 0) {
            sendFailure(page, Reason::Failed);
            continue;
        }
        send({.kind = protocol::Kind::Page, .page = std::uint32_t(page), .width = std::uint32_t(mask.width),
              .height = std::uint32_t(mask.height), .mask = lineart::packMask(mask)});
    }
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fprintf(stderr, "pimbola-import: started with the wrong arguments; it is started by pimbola\n");
        end(2);
    }
    // Not PR_SET_PDEATHSIG: that follows the program's thread that started the helper,
    // not the program. The heartbeat ends it once the program's end of the pipe closed.
    if (::getppid() != pid_t(arguments.parent))
        end(0);
    ::close_range(protocol::kResultFd + 1, ~0u, 0); // nothing of the program's but the picture and the pipe
    std::signal(SIGPIPE, SIG_IGN);                   // a program that went away is a failed write

    // Drawing SVG text needs Qt's fonts, which need its graphical application; the
    // other decoders do with the plain one, which starts in a fraction of the time.
    // All work one after another on one thread (unsplit_work.h; newer Qt splits pictures
    // in a pool of its own, which its variable turns off), as the program runs helpers
    // side by side. What Qt and the decoders would say on stderr the program says
    // better, once, itself.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_GUI_THREADPOOL", "1");
    int qtArgc = 1;
    const std::unique_ptr<QCoreApplication> application = PictureFile::needsFonts(arguments.suffix)
                                                              ? std::make_unique<QGuiApplication>(qtArgc, argv)
                                                              : std::make_unique<QCoreApplication>(qtArgc, argv);
    cv::setNumThreads(0);

    if (!confinement::landlockWallsFiles(arguments.landlockVersion))
        openWhatDecodingNeeds(PictureFile::needsFonts(arguments.suffix));
    std::string whyNot;
    if (!confinement::enter({.cpuSeconds = arguments.cpuSeconds}, arguments.landlockVersion, whyNot)) {
        std::fprintf(stderr, "pimbola-import: %s\n", whyNot.c_str());
        end(protocol::kExitNotConfined);
    }
    heartbeat::start(protocol::kResultFd, [] { end(0); });
    runUnsplit([&] {
#ifdef PIMBOLA_RULE_BREAKING
        if (arguments.suffix == u"misbehave") {
            const bool brokeIt = reported(arguments.first, [&] {
                if (!tryBreakingARule(protocol::kPictureFd))
                    throw PictureError(Reason::Refused);
            });
            if (!brokeIt)
                end(0);
        }
#endif
        makePages(arguments);
    });
    heartbeat::stop(); // nothing is sent after the last page
    end(0);
}
