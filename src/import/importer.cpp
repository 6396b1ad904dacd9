#include "importer.h"

#include "helper_location.h"
#include "helper_process.h"
#include "helper_protocol.h"
#include "lineart/line_art.h"
#include "messages.h"
#include "new_pages_folder.h"
#include "picture_opening.h"
#include "raster/bmp_codec.h"
#include "raster/error.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace importer {

namespace {

using protocol::Reason;

// Helpers at most, however many cores: each holds its decoders and a picture at twice
// the page's size, some tens of MiB.
constexpr int kMostHelpers = 4;
// Pages of a PDF one helper makes before it ends, at most: few enough that the other
// helpers share a short PDF's pages, and a page's wait for the ones before it is short.
constexpr int kMostPagesPerHelper = 8;
// Pages made ahead of the one to be published next, at most: what waits is a mask
// of 61 KiB each.
constexpr int kLookAhead = 32;
// CPU time a helper may take before it is ended: a 40000 × 40000 PNG takes about 12 s.
constexpr unsigned long kCpuSeconds = 60, kCpuSecondsPerPage = 20;
// How long a helper whose pipe closed may take to end on its own.
constexpr int kEndingGraceMs = 1000;

// Longer names are cut: a file name has at most 255 bytes.
constexpr qsizetype kMaxBaseBytes = 200;

// The page's name without ".bmp": the file's, never hidden, never empty, and short
// enough for the file system with a number and ".bmp" after it.
QString baseNameOf(const QString& path)
{
    QString name = QFileInfo(path).completeBaseName();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    while (name.toUtf8().size() > kMaxBaseBytes)
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    return name.trimmed().isEmpty() ? QStringLiteral("page") : name;
}

QString pageName(const QString& path, int index, int count)
{
    const QString base = baseNameOf(path);
    if (count == 1)
        return base;
    const int digits = int(QString::number(count).size());
    return QStringLiteral("%1 page %2").arg(base, QStringLiteral("%1").arg(index + 1, digits, 10, QChar(u'0')));
}

// The words for a reason a helper gave: ours, whatever it sent.
QString reasonText(Reason reason, int page, std::uint32_t first, std::uint32_t second)
{
    const QString number = QString::number(page + 1);
    switch (reason) {
    case Reason::NotAPicture: return msg::text(msg::kNotAPicture);
    case Reason::Damaged: return msg::text(msg::kDamaged);
    case Reason::TooLarge: return msg::text(msg::kTooLarge).arg(QString::number(first), QString::number(second));
    case Reason::NotASvg: return msg::text(msg::kNotASvg);
    case Reason::SvgHasNoSize: return msg::text(msg::kSvgHasNoSize);
    case Reason::NotAPdf: return msg::text(msg::kNotAPdf);
    case Reason::PdfLocked: return msg::text(msg::kPdfLocked);
    case Reason::PdfHasNoPages: return msg::text(msg::kPdfHasNoPages);
    case Reason::PdfPageUnreadable: return msg::text(msg::kPdfPageUnreadable).arg(number);
    case Reason::PdfPageHasNoSize: return msg::text(msg::kPdfPageHasNoSize).arg(number);
    case Reason::PdfPageNotDrawn: return msg::text(msg::kPdfPageNotDrawn).arg(number);
    case Reason::OutOfMemory: return msg::text(msg::kOutOfMemory);
    case Reason::Refused: return msg::text(msg::kBrokeARule);
    case Reason::Failed: break;
    }
    return msg::text(msg::kFailed);
}

// The words for how a helper ended before it had sent a page.
QString endingText(const HelperProcess::Ending& ending)
{
    if (ending.signal == SIGSYS)
        return msg::text(msg::kBrokeARule);
    if (ending.signal == SIGXCPU)
        return msg::text(msg::kTookTooLong);
    if (ending.exitCode == protocol::kExitNotConfined)
        return msg::text(msg::kNotConfined);
    return msg::text(msg::kCrashed);
}

int defaultHelpers()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMostHelpers);
}

// A page made by a helper, or why it was not.
struct PageResult {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bits;
    QString failure;
};

// Work for one helper: pages [first, first + pages) of a file, its page count first.
struct Task {
    int source = 0;
    int first = 0;
    int pages = 0;
    bool count = false;
};

class HelperImport final : public ImportJob {
public:
    HelperImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders, int helpers,
                 PageRange range)
        : folder_(folder, otherPageFolders), program_(helperProgram()), helpers_(helpers > 0 ? helpers : defaultHelpers()),
          range_{std::max(0, range.first), std::max(1, range.most)}
    {
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
            throw raster::Error(msg::text(msg::kFailed).toStdString());
        for (const QString& file : files)
            sources_.push_back(Source{OpenedPicture(file), 0, 0, {}});
        for (int s = 0; s < int(sources_.size()); ++s) {
            Source& source = sources_[std::size_t(s)];
            if (source.file.fd() < 0)
                source.count = 1; // refused: one step that fails
            else if (source.file.isPdf())
                counting_.push_back({s, 0, 0, true});
            else
                setCount(s, 1);
        }
    }

    ~HelperImport() override
    {
        cancel();
        while (!running_.empty())
            finish(running_.front().get());
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    int pageCount() noexcept override
    {
        if (!counted())
            return 0;
        int pages = 0;
        for (std::size_t s = 0; s < sources_.size(); ++s)
            pages += sources_[s].count - firstOf(s);
        return pages;
    }

    bool makeNextPage(Outcome& outcome) noexcept override
    {
        if (cancelled_ || !counted())
            return false;
        if (!begun_) {
            begun_ = true;
            page_ = next_ < sources_.size() ? firstOf(next_) : 0;
        }
        while (next_ < sources_.size() && page_ >= sources_[next_].count) {
            sources_[next_].file.close(); // done with
            ++next_;
            page_ = next_ < sources_.size() ? firstOf(next_) : 0;
        }
        if (next_ == sources_.size())
            return false;
        Source& source = sources_[next_];
        const QString path = source.file.path();
        const int page = page_;
        const bool ready = !source.file.refusal().isEmpty() || pump([&] { return source.results.count(page) > 0; });
        if (!ready)
            return false;
        ++page_;
        if (page_ == source.count && source.pagesInFile > source.count)
            outcome.leftOut << PagesLeftOut{path, source.pagesInFile, source.count};
        if (!source.file.refusal().isEmpty()) {
            outcome.failures << msg::text(msg::kFileFailed).arg(path, source.file.refusal());
            return true;
        }
        const PageResult result = std::move(source.results[page]);
        source.results.erase(page);
        if (!result.failure.isEmpty()) {
            outcome.failures << msg::text(msg::kFileFailed).arg(path, result.failure);
            return true;
        }
        try {
            lineart::Plane mask;
            mask.width = result.width;
            mask.height = result.height;
            mask.pixels = protocol::unpackMask(result.bits.data(), result.width, result.height);
            NewPagesFolder::PendingPage pending = folder_.write(raster::encodeBmp(lineart::toPage(mask)));
            if (cancelled_)
                return false; // the page in progress leaves nothing
            outcome.written << folder_.publish(std::move(pending), pageName(path, page, std::max(source.count, source.pagesInFile)));
        } catch (const NewPagesFolder::NearlyFull& e) {
            outcome.failures << msg::reasonOf(e);
            cancel(); // no further page: each would take the disk's last room
        } catch (const std::exception& e) {
            outcome.failures << msg::text(msg::kFileFailed).arg(path, msg::reasonOf(e));
        }
        return true;
    }

    void cancel() noexcept override
    {
        cancelled_ = true;
        {
            const std::lock_guard lock(liveMutex_);
            for (const pid_t pid : live_)
                ::kill(pid, SIGKILL);
        }
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
    }

private:
    struct Source {
        OpenedPicture file;
        int count = 0; // 0 until known
        int pagesInFile = 0; // more than count where the file has more pages than are made
        std::map<int, PageResult> results;
    };

    struct Running {
        std::unique_ptr<HelperProcess> process;
        Task task;
        int next = 0;          // the page it is to report next
        bool counted = false;  // whether it sent the count asked of it
        bool broken = false;   // whether it broke the order agreed
        protocol::Reader reader{lineart::kPageSide};
    };

    // ---- The work list ----

    bool counted()
    {
        return pump([this] { return counting_.empty() && std::none_of(running_.begin(), running_.end(), [](const auto& r) {
                                 return r->task.count;
                             }); });
    }

    // The count is known: the file's pages become work, a run of pages for each helper.
    void setCount(int s, int pagesInFile)
    {
        const int count = int(std::min<long long>(pagesInFile, (long long)range_.first + range_.most));
        sources_[std::size_t(s)].count = count;
        sources_[std::size_t(s)].pagesInFile = pagesInFile;
        const int perHelper = std::clamp((count - firstOf(std::size_t(s))) / (2 * helpers_), 1, kMostPagesPerHelper);
        std::vector<Task> tasks;
        for (int first = firstOf(std::size_t(s)); first < count; first += perHelper)
            tasks.push_back({s, first, std::min(perHelper, count - first), false});
        queue(tasks);
    }

    // Keeps the page work in the order pages are published.
    void queue(const std::vector<Task>& tasks)
    {
        for (const Task& task : tasks) {
            const auto at = std::upper_bound(pages_.begin(), pages_.end(), task, [](const Task& a, const Task& b) {
                return std::tie(a.source, a.first) < std::tie(b.source, b.first);
            });
            pages_.insert(at, task);
        }
    }

    // The first page made of a file: the range's, where the file's pages are known.
    int firstOf(std::size_t s) const
    {
        return sources_[s].pagesInFile > 0 ? std::min(range_.first, sources_[s].count) : 0;
    }

    // How many pages lie between the next to be published and `task`'s first.
    int pagesAhead(const Task& task) const
    {
        if (std::size_t(task.source) == next_)
            return task.first - page_;
        int pages = sources_[next_].count - page_;
        for (std::size_t s = next_ + 1; s < std::size_t(task.source); ++s)
            pages += sources_[s].count - firstOf(s);
        return pages + task.first - firstOf(std::size_t(task.source));
    }

    // ---- Helpers at work ----

    // Runs helpers until `ready` holds; false when the job was cancelled first.
    template <typename Ready>
    bool pump(Ready ready)
    {
        while (!ready()) {
            if (cancelled_) {
                while (!running_.empty()) // ended by cancel(): reaped here
                    finish(running_.front().get());
                return false;
            }
            startHelpers();
            if (running_.empty())
                return ready(); // nothing left that could make it hold
            waitForHelpers();
        }
        return !cancelled_;
    }

    void startHelpers()
    {
        while (int(running_.size()) < helpers_ && !cancelled_) {
            Task task;
            if (!counting_.empty()) {
                task = counting_.front();
                counting_.pop_front();
            } else if (!pages_.empty() && std::none_of(running_.begin(), running_.end(), [](const auto& r) { return r->task.count; })
                       && pagesAhead(pages_.front()) < kLookAhead) {
                task = pages_.front();
                pages_.pop_front();
            } else {
                return;
            }
            start(task);
        }
    }

    void start(const Task& task)
    {
        const Source& source = sources_[std::size_t(task.source)];
        QStringList arguments;
        if (task.count)
            arguments << QStringLiteral("--count");
        arguments << QStringLiteral("--first") << QString::number(task.first) << QStringLiteral("--pages")
                  << QString::number(task.pages) << QStringLiteral("--side") << QString::number(lineart::kPageSide)
                  << QStringLiteral("--suffix") << source.file.suffix() << QStringLiteral("--cpu-seconds")
                  << QString::number(kCpuSeconds + kCpuSecondsPerPage * unsigned(task.pages));
        auto running = std::make_unique<Running>();
        running->task = task;
        running->next = task.first;
        try {
            running->process = std::make_unique<HelperProcess>(program_, arguments, source.file.fd());
        } catch (const std::exception& e) {
            failRest(*running, msg::reasonOf(e));
            return;
        }
        {
            const std::lock_guard lock(liveMutex_);
            live_.push_back(running->process->pid());
        }
        running_.push_back(std::move(running));
    }

    void waitForHelpers()
    {
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}};
        for (const auto& r : running_)
            fds.push_back({r->process->resultFd(), POLLIN, 0});
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0)
            return; // interrupted: looked at again
        if (fds[0].revents) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        std::vector<Running*> ended;
        for (std::size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents && !readFrom(*running_[i - 1]))
                ended.push_back(running_[i - 1].get());
        for (Running* r : ended)
            finish(r);
    }

    // Takes what the helper sent. False once it has ended or broken a rule.
    bool readFrom(Running& r)
    {
        std::uint8_t bytes[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(r.process->resultFd(), bytes, sizeof bytes);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN)
                return true;
            if (n <= 0)
                return false;
            r.reader.append(bytes, std::size_t(n));
            while (const std::optional<protocol::Message> message = r.reader.next())
                if (!take(r, *message)) {
                    r.broken = true;
                    return false;
                }
            if (r.reader.broken()) {
                r.broken = true;
                return false;
            }
        }
    }

    // One message from a helper; false when it breaks the order agreed.
    bool take(Running& r, const protocol::Message& m)
    {
        Source& source = sources_[std::size_t(r.task.source)];
        if (m.kind == protocol::Kind::Count) {
            if (!r.task.count || r.counted)
                return false;
            r.counted = true;
            setCount(r.task.source, int(m.a));
            return true;
        }
        const int page = int(m.a);
        if (r.task.count && !r.counted) {
            // The file could not be opened to be counted: one step that fails.
            if (m.kind != protocol::Kind::Failure || page != 0)
                return false;
            r.counted = true;
            source.count = 1;
            source.results[0].failure = reasonText(Reason(m.b), 0, m.c, m.d);
            return true;
        }
        if (page != r.next || page >= r.task.first + r.task.pages)
            return false;
        ++r.next;
        PageResult& result = source.results[page];
        if (m.kind == protocol::Kind::Failure)
            result.failure = reasonText(Reason(m.b), page, m.c, m.d);
        else
            result = {int(m.b), int(m.c), m.payload, {}};
        return true;
    }

    // The helper has ended, or is ended now; of the pages it did not send, the first
    // fails with how it ended and the others are made by a new helper.
    void finish(Running* ending)
    {
        const auto slot = std::find_if(running_.begin(), running_.end(), [&](const auto& p) { return p.get() == ending; });
        const std::unique_ptr<Running> r = std::move(*slot);
        running_.erase(slot);
        {
            const std::lock_guard lock(liveMutex_); // not to be signalled once reaped
            live_.erase(std::find(live_.begin(), live_.end(), r->process->pid()));
        }
        const bool graceful = !r->broken && !cancelled_;
        const HelperProcess::Ending end = r->process->end(graceful ? kEndingGraceMs : 0);
        if (cancelled_)
            return;
        const QString how = graceful ? endingText(end) : msg::text(msg::kCrashed);
        if (r->task.count && !r->counted) {
            sources_[std::size_t(r->task.source)].count = 1;
            sources_[std::size_t(r->task.source)].results[0].failure = how;
            return;
        }
        const int last = r->task.first + r->task.pages;
        if (r->next >= last)
            return;
        sources_[std::size_t(r->task.source)].results[r->next].failure = how;
        if (r->next + 1 < last)
            queue({{r->task.source, r->next + 1, last - r->next - 1, false}});
    }

    // A task no helper could be started for: each of its pages fails with the reason.
    void failRest(Running& r, const QString& reason)
    {
        Source& source = sources_[std::size_t(r.task.source)];
        if (r.task.count) {
            source.count = 1;
            source.results[0].failure = reason;
            return;
        }
        for (int page = r.next; page < r.task.first + r.task.pages; ++page)
            source.results[page].failure = reason;
    }

    NewPagesFolder folder_;
    QString program_;
    int helpers_;
    PageRange range_;
    std::vector<Source> sources_;
    std::deque<Task> counting_, pages_;
    std::vector<std::unique_ptr<Running>> running_;
    std::size_t next_ = 0; // the source and page to be published next
    int page_ = 0;
    bool begun_ = false; // whether page_ has been set to the first file's first page
    std::atomic<bool> cancelled_ = false;
    std::mutex liveMutex_;
    std::vector<pid_t> live_; // helpers that cancel() may end from another thread
    int wake_[2] = {-1, -1};  // cancel() wakes the wait for helpers
};

} // namespace

std::unique_ptr<ImportJob> startImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders,
                                       int helpers, PageRange pages)
{
    return std::make_unique<HelperImport>(files, folder, otherPageFolders, helpers, pages);
}

Outcome importFiles(const QStringList& files, const QString& folder, const QStringList& otherPageFolders)
{
    Outcome outcome;
    const std::unique_ptr<ImportJob> job = startImport(files, folder, otherPageFolders);
    while (job->makeNextPage(outcome)) {
    }
    return outcome;
}

} // namespace importer
