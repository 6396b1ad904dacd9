#include "helper_import.h"

#include "failure_words.h"
#include "helper_location.h"
#include "import_tuning.h"
#include "lineart/line_art.h"
#include "messages.h"
#include "page_names.h"
#include "raster/bmp_codec.h"
#include "raster/error.h"

#include <QThread>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <tuple>
#include <unistd.h>

namespace importer {

namespace {

int defaultHelpers()
{
    return std::clamp(QThread::idealThreadCount(), 1, tuning::kMostHelpers);
}

} // namespace

HelperImport::HelperImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders,
                           int helpers)
    : folder_(folder, otherPageFolders), program_(helperProgram()), helpers_(helpers > 0 ? helpers : defaultHelpers())
{
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw raster::Error(msg::text(msg::kFailed).toStdString());
    wakeRead_.reset(wake[0]);
    wakeWrite_.reset(wake[1]);
    for (const QString& file : files)
        sources_.push_back(Source{OpenedPicture(file), 0, {}});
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

HelperImport::~HelperImport()
{
    cancel();
    endHelpers();
}

// Reaps every helper, each ended at once when the job was cancelled.
void HelperImport::endHelpers()
{
    while (!running_.empty())
        finish(running_.front().get());
}

int HelperImport::pageCount() noexcept
{
    if (!counted() && !cancelled_) {
        // No helper is left that could count them: each such file is one step that fails.
        for (Source& source : sources_)
            if (source.count == 0) {
                source.count = 1;
                source.results[0].failure = msg::text(msg::kFailed);
            }
        counting_.clear();
    }
    if (cancelled_)
        return 0;
    int pages = 0;
    for (const Source& source : sources_)
        pages += source.count;
    return pages;
}

bool HelperImport::makeNextPage(Outcome& outcome) noexcept
{
    if (cancelled_) {
        endHelpers();
        return false;
    }
    if (pageCount() == 0)
        return false;
    while (next_ < sources_.size() && page_ >= sources_[next_].count) {
        sources_[next_].file.close(); // done with
        ++next_;
        page_ = 0;
    }
    if (next_ == sources_.size())
        return false;
    Source& source = sources_[next_];
    const QString path = source.file.path();
    const int page = page_++;
    if (!source.file.refusal().isEmpty()) {
        outcome.failures << msg::text(msg::kFileFailed).arg(path, source.file.refusal());
        return true;
    }
    if (!pump([&] {
            const auto made = source.results.find(page);
            return made != source.results.end() && made->second.confirmed;
        })) {
        if (cancelled_)
            return false;
        // Nothing left could make it: the page fails, and the others still come.
        outcome.failures << msg::text(msg::kFileFailed).arg(path, msg::text(msg::kFailed));
        return true;
    }
    const PageResult result = std::move(source.results[page]);
    source.results.erase(page);
    if (!result.failure.isEmpty()) {
        outcome.failures << msg::text(msg::kFileFailed).arg(path, result.failure);
        return true;
    }
    try {
        NewPagesFolder::PendingPage pending =
            folder_.write(raster::encodeBmp(lineart::pageOfPackedMask(result.mask.data(), result.width, result.height)));
        if (cancelled_) {
            endHelpers();
            return false; // the page in progress leaves nothing
        }
        outcome.written << folder_.publish(std::move(pending), pageName(path, page, source.count));
    } catch (const std::exception& e) {
        outcome.failures << msg::text(msg::kFileFailed).arg(path, msg::reasonOf(e));
    }
    return true;
}

void HelperImport::cancel() noexcept
{
    cancelled_ = true;
    {
        const std::lock_guard lock(liveMutex_);
        for (const HelperProcess* helper : live_)
            helper->kill();
    }
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_.get(), &byte, 1);
}

// ---- The work list ----

bool HelperImport::counted()
{
    return pump([this] {
        return counting_.empty()
               && std::none_of(running_.begin(), running_.end(), [](const auto& r) { return r->task().count; });
    });
}

// The count is known: the file's pages become work, a run of pages for each helper.
void HelperImport::setCount(int s, int count)
{
    sources_[std::size_t(s)].count = count;
    const int perHelper = std::clamp(count / (2 * helpers_), 1, tuning::kMostPagesPerHelper);
    std::vector<Task> tasks;
    for (int first = 0; first < count; first += perHelper)
        tasks.push_back({s, first, std::min(perHelper, count - first), false});
    queue(tasks);
}

// Keeps the page work in the order pages are published.
void HelperImport::queue(const std::vector<Task>& tasks)
{
    for (const Task& task : tasks) {
        const auto at = std::upper_bound(pages_.begin(), pages_.end(), task, [](const Task& a, const Task& b) {
            return std::tie(a.source, a.first) < std::tie(b.source, b.first);
        });
        pages_.insert(at, task);
    }
}

// How many pages lie between the next to be published and `task`'s first.
int HelperImport::pagesAhead(const Task& task) const
{
    if (std::size_t(task.source) == next_)
        return task.first - page_;
    int pages = sources_[next_].count - page_;
    for (std::size_t s = next_ + 1; s < std::size_t(task.source); ++s)
        pages += sources_[s].count;
    return pages + task.first;
}

// ---- Helpers at work ----

// Runs helpers until `ready` holds; false when the job was cancelled first, or when
// no helper is left that could make it hold.
template <typename Ready>
bool HelperImport::pump(Ready ready)
{
    while (!ready()) {
        if (cancelled_) {
            endHelpers();
            return false;
        }
        startHelpers();
        if (running_.empty())
            return ready();
        waitForHelpers();
    }
    return !cancelled_;
}

void HelperImport::startHelpers()
{
    while (int(running_.size()) < helpers_ && !cancelled_) {
        Task task;
        if (!counting_.empty()) {
            task = counting_.front();
            counting_.pop_front();
        } else if (!pages_.empty()
                   && std::none_of(running_.begin(), running_.end(), [](const auto& r) { return r->task().count; })
                   && pagesAhead(pages_.front()) < tuning::kLookAhead) {
            task = pages_.front();
            pages_.pop_front();
        } else {
            return;
        }
        start(task);
    }
}

void HelperImport::start(const Task& task)
{
    const Source& source = sources_[std::size_t(task.source)];
    QStringList arguments;
    if (task.count)
        arguments << QStringLiteral("--count");
    arguments << QStringLiteral("--first") << QString::number(task.first) << QStringLiteral("--pages")
              << QString::number(task.pages) << QStringLiteral("--side") << QString::number(lineart::kPageSide)
              << QStringLiteral("--suffix") << source.file.suffix() << QStringLiteral("--cpu-seconds")
              << QString::number(tuning::kCpuSeconds + tuning::kCpuSecondsPerPage * unsigned(task.pages));
    std::unique_ptr<HelperProcess> process;
    try {
        process = std::make_unique<HelperProcess>(program_, arguments, source.file.fd());
    } catch (const std::exception& e) {
        failPages(task, task.first, msg::reasonOf(e));
        return;
    }
    {
        const std::lock_guard lock(liveMutex_);
        live_.push_back(process.get());
        if (cancelled_)
            process->kill(); // cancel() may have looked at the list before it was here
    }
    running_.push_back(std::make_unique<RunningHelper>(task, std::move(process), lineart::kPageSide));
}

// Waits for what the helpers send, until the first of their deadlines or a cancel.
void HelperImport::waitForHelpers()
{
    std::vector<pollfd> fds{{wakeRead_.get(), POLLIN, 0}};
    std::chrono::milliseconds wait = std::chrono::milliseconds::max();
    for (const auto& r : running_) {
        fds.push_back({r->process().resultFd(), POLLIN, 0});
        wait = std::min(wait, r->deadline().left());
    }
    const int waitMs = int(std::min<std::chrono::milliseconds::rep>(wait.count(), 60 * 1000));
    if (::poll(fds.data(), nfds_t(fds.size()), waitMs) < 0)
        return; // interrupted: looked at again
    if (fds[0].revents) {
        char drain[64];
        while (::read(wakeRead_.get(), drain, sizeof drain) > 0) {
        }
    }
    std::vector<RunningHelper*> ended;
    for (std::size_t i = 1; i < fds.size(); ++i) {
        RunningHelper& r = *running_[i - 1];
        if (fds[i].revents)
            r.read([&](HelperOrder::Step step, const protocol::Message& m) { take(r.task(), step, m); });
        if (r.state() == RunningHelper::State::Working && r.deadline().passed())
            r.endAsTooLong();
        if (r.state() != RunningHelper::State::Working)
            ended.push_back(&r);
    }
    for (RunningHelper* r : ended)
        finish(r);
}

// One message from a helper, in the order agreed.
void HelperImport::take(const Task& task, HelperOrder::Step step, const protocol::Message& m)
{
    Source& source = sources_[std::size_t(task.source)];
    switch (step) {
    case HelperOrder::Step::Counted:
        setCount(task.source, int(m.pageCount));
        break;
    case HelperOrder::Step::CountFailed:
        source.count = 1;
        source.results[0].failure = failureText(m);
        break;
    case HelperOrder::Step::PageDone: {
        const int page = int(m.page);
        if (m.kind == protocol::Kind::Failure)
            source.results[page].failure = failureText(m);
        else
            source.results[page] = {int(m.width), int(m.height), m.mask, {}, false};
        if (const auto before = source.results.find(page - 1); page > task.first && before != source.results.end())
            before->second.confirmed = true;
        break;
    }
    case HelperOrder::Step::Working:
    case HelperOrder::Step::Broken:
        break;
    }
}

// The helper has ended, or is ended now. The pages it sent are kept, but for one that
// waited for its confirmation from a helper that then broke the rules. Of the pages it
// did not send, the first fails with how it ended and the others go to a new helper;
// when it took too long, they all fail, as the next would wait as long.
void HelperImport::finish(RunningHelper* ending)
{
    const auto slot = std::find_if(running_.begin(), running_.end(), [&](const auto& p) { return p.get() == ending; });
    const std::unique_ptr<RunningHelper> r = std::move(*slot);
    running_.erase(slot);
    {
        const std::lock_guard lock(liveMutex_); // not to be signalled once reaped
        live_.erase(std::find(live_.begin(), live_.end(), &r->process()));
    }
    const RunningHelper::State state = r->state();
    const bool graceful = state == RunningHelper::State::Ended && !cancelled_;
    const HelperProcess::Ending end = r->process().end(graceful ? tuning::kEndingGraceMs : 0);
    if (cancelled_)
        return;
    const Task& task = r->task();
    const int next = r->order().next();
    Source& source = sources_[std::size_t(task.source)];
    QString how = endingText(end);
    if (state == RunningHelper::State::Broken)
        how = msg::text(msg::kCrashed);
    else if (state == RunningHelper::State::TooLong)
        how = msg::text(msg::kTookTooLong);
    for (int page = task.first; page < next; ++page)
        if (const auto made = source.results.find(page); made != source.results.end() && !made->second.confirmed) {
            if (state == RunningHelper::State::Broken)
                made->second = {0, 0, {}, how, true};
            else
                made->second.confirmed = true;
        }
    if (task.count && !r->order().counted()) {
        source.count = 1;
        source.results[0].failure = how;
        return;
    }
    if (next >= task.end())
        return;
    if (state == RunningHelper::State::TooLong) {
        failPages(task, next, how);
        return;
    }
    source.results[next].failure = how;
    if (next + 1 < task.end())
        queue({{task.source, next + 1, task.end() - next - 1, false}});
}

// Pages [from, task's end) fail with `reason`; a count that was asked for, the file.
void HelperImport::failPages(const Task& task, int from, const QString& reason)
{
    Source& source = sources_[std::size_t(task.source)];
    if (task.count) {
        source.count = 1;
        source.results[0].failure = reason;
        return;
    }
    for (int page = from; page < task.end(); ++page)
        source.results[page].failure = reason;
}

} // namespace importer
