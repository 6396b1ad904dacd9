#include "helper_import.h"

#include "failure_words.h"
#include "helper_location.h"
#include "import_tuning.h"
#include "lineart/line_art.h"
#include "messages/messages.h"
#include "page_names.h"
#include "raster/bmp_codec.h"
#include "raster/error.h"

#include <QThread>

#include <algorithm>
#include <poll.h>

namespace importer {

namespace {

int defaultHelpers()
{
    return std::clamp(QThread::idealThreadCount(), 1, tuning::kMostHelpers);
}

} // namespace

HelperImport::HelperImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders,
                           int helpers, PageRange range)
    : folder_(folder, otherPageFolders), program_(helperProgram()), helpers_(helpers > 0 ? helpers : defaultHelpers()),
      range_{std::max(0, range.first), std::max(1, range.most)}, work_(helpers_)
{
    for (const QString& file : files)
        sources_.emplace_back(file);
    for (int s = 0; s < int(sources_.size()); ++s) {
        FileResults& source = sources_[std::size_t(s)];
        if (source.file.fd() < 0)
            source.count = 1; // refused: one step that fails
        else if (source.file.isPdf())
            work_.countPages(s);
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
    if (!counted() && !cancel_.cancelled()) {
        // No helper is left that could count them: each such file is one step that fails.
        for (FileResults& source : sources_)
            if (source.count == 0)
                source.failAsOnePage(msg::text(msg::kFailed));
        work_.forgetCounting();
    }
    if (cancel_.cancelled())
        return 0;
    int pages = 0;
    for (const FileResults& source : sources_)
        pages += source.count - source.first;
    return pages;
}

bool HelperImport::makeNextPage(Outcome& outcome) noexcept
{
    if (cancel_.cancelled()) {
        endHelpers();
        return saidNotConfined(outcome);
    }
    if (pageCount() == 0)
        return saidNotConfined(outcome);
    if (!begun_) {
        begun_ = true;
        page_ = next_ < sources_.size() ? sources_[next_].first : 0;
    }
    while (next_ < sources_.size() && page_ >= sources_[next_].count) {
        sources_[next_].file.close(); // done with
        ++next_;
        page_ = next_ < sources_.size() ? sources_[next_].first : 0;
    }
    if (next_ == sources_.size())
        return false;
    FileResults& source = sources_[next_];
    const QString path = source.file.path();
    const int page = page_++;
    if (page_ == source.count && source.pagesInFile > source.count)
        outcome.leftOut << PagesLeftOut{path, source.pagesInFile, source.count};
    if (!source.file.refusal().isEmpty()) {
        outcome.failures << msg::text(msg::kFileFailed).arg(path, source.file.refusal());
        return true;
    }
    if (!pump([&] { return source.ready(page); })) {
        if (cancel_.cancelled())
            return saidNotConfined(outcome);
        // Nothing left could make it: the page fails, and the others still come.
        outcome.failures << msg::text(msg::kFileFailed).arg(path, msg::text(msg::kFailed));
        return true;
    }
    const FileResults::Page result = source.take(page);
    if (!result.failure.isEmpty()) {
        outcome.failures << msg::text(msg::kFileFailed).arg(path, result.failure);
        return true;
    }
    try {
        NewPagesFolder::PendingPage pending =
            folder_.write(raster::encodeBmp(lineart::pageOfPackedMask(result.mask.data(), result.width, result.height)));
        if (cancel_.cancelled()) {
            endHelpers();
            return false; // the page in progress leaves nothing
        }
        outcome.written << folder_.publish(std::move(pending), pageName(path, page, std::max(source.count, source.pagesInFile)));
    } catch (const NewPagesFolder::NearlyFull& e) {
        outcome.failures << msg::reasonOf(e);
        cancel(); // no further page: each would take the disk's last room
    } catch (const std::exception& e) {
        outcome.failures << msg::text(msg::kFileFailed).arg(path, msg::reasonOf(e));
    }
    return true;
}

void HelperImport::cancel() noexcept
{
    cancel_.cancel();
}

// A helper that cannot shut itself in decodes nothing, and none after it could: the
// import ends, and says so once, alone. False once said, or when it need not be.
bool HelperImport::saidNotConfined(Outcome& outcome)
{
    if (!notConfined_ || toldNotConfined_)
        return false;
    toldNotConfined_ = true;
    outcome.failures << msg::text(msg::kNotConfined);
    return true;
}

// ---- The work list ----

bool HelperImport::counted()
{
    return pump([this] {
        return !work_.counting()
               && std::none_of(running_.begin(), running_.end(), [](const auto& r) { return r->task().count; });
    });
}

// The count is known: the file's pages in the range become work.
void HelperImport::setCount(int s, int pagesInFile)
{
    FileResults& source = sources_[std::size_t(s)];
    source.pagesInFile = pagesInFile;
    source.count = int(std::min<long long>(pagesInFile, (long long)range_.first + range_.most));
    source.first = std::min(range_.first, source.count);
    work_.addPages(s, source.first, source.count);
}

// How many pages lie between the next to be published and `task`'s first.
int HelperImport::pagesAhead(const Task& task) const
{
    if (std::size_t(task.source) == next_)
        return task.first - page_;
    int pages = sources_[next_].count - page_;
    for (std::size_t s = next_ + 1; s < std::size_t(task.source); ++s)
        pages += sources_[s].count - sources_[s].first;
    return pages + task.first - sources_[std::size_t(task.source)].first;
}

// ---- Helpers at work ----

// Runs helpers until `ready` holds; false when the job was cancelled first, or when
// no helper is left that could make it hold.
template <typename Ready>
bool HelperImport::pump(Ready ready)
{
    while (!ready()) {
        if (cancel_.cancelled()) {
            endHelpers();
            return false;
        }
        startHelpers();
        if (running_.empty())
            return ready();
        waitForHelpers();
    }
    return !cancel_.cancelled();
}

void HelperImport::startHelpers()
{
    while (int(running_.size()) < helpers_ && !cancel_.cancelled()) {
        if (const std::optional<Task> count = work_.takeCount()) {
            start(*count);
            continue;
        }
        const Task* run = work_.nextRun();
        const bool counting = std::any_of(running_.begin(), running_.end(), [](const auto& r) { return r->task().count; });
        if (!run || counting || pagesAhead(*run) >= tuning::kLookAhead)
            return;
        start(work_.takeRun());
    }
}

void HelperImport::start(const Task& task)
{
    const OpenedPicture& file = sources_[std::size_t(task.source)].file;
    std::unique_ptr<HelperProcess> process;
    try {
        process = std::make_unique<HelperProcess>(program_, helperArguments(task, file.suffix()), file.fd());
    } catch (const std::exception& e) {
        FileResults& failed = sources_[std::size_t(task.source)];
        if (task.count)
            failed.failAsOnePage(msg::reasonOf(e));
        else
            failed.fail(task.first, task.end(), msg::reasonOf(e));
        return;
    }
    cancel_.add(*process);
    running_.push_back(std::make_unique<RunningHelper>(task, std::move(process), lineart::kPageSide));
}

// Waits for what the helpers send, until the first of their deadlines or a cancel.
void HelperImport::waitForHelpers()
{
    std::vector<pollfd> fds{{cancel_.wakeFd(), POLLIN, 0}};
    std::chrono::milliseconds wait = std::chrono::milliseconds::max();
    for (const auto& r : running_) {
        fds.push_back({r->process().resultFd(), POLLIN, 0});
        wait = std::min(wait, r->deadline().left());
    }
    const int waitMs = int(std::min<std::chrono::milliseconds::rep>(wait.count(), 60 * 1000));
    if (::poll(fds.data(), nfds_t(fds.size()), waitMs) < 0)
        return; // interrupted: looked at again
    if (fds[0].revents)
        cancel_.drain();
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
    FileResults& source = sources_[std::size_t(task.source)];
    switch (step) {
    case HelperOrder::Step::Counted:
        setCount(task.source, int(m.pageCount));
        break;
    case HelperOrder::Step::CountFailed:
        source.failAsOnePage(failureText(m));
        break;
    case HelperOrder::Step::PageDone:
        if (m.kind == protocol::Kind::Failure)
            source.fail(int(m.page), int(m.page) + 1, failureText(m));
        else
            source.made(int(m.page), int(m.width), int(m.height), m.mask, task.first);
        break;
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
    cancel_.remove(r->process()); // not to be signalled once reaped
    const RunningHelper::State state = r->state();
    const bool graceful = state == RunningHelper::State::Ended && !cancel_.cancelled();
    const HelperProcess::Ending end = r->process().end(graceful ? tuning::kEndingGraceMs : 0);
    if (cancel_.cancelled())
        return;
    if (graceful && end.exitCode == protocol::kExitNotConfined) {
        notConfined_ = true;
        cancel();
        return;
    }
    const Task& task = r->task();
    const int next = r->order().next();
    FileResults& source = sources_[std::size_t(task.source)];
    QString how = endingText(end);
    if (state == RunningHelper::State::Broken)
        how = msg::text(msg::kCrashed);
    else if (state == RunningHelper::State::TooLong)
        how = msg::text(msg::kTookTooLong);
    source.settle(task.first, next, state == RunningHelper::State::Broken, how);
    if (task.count && !r->order().counted()) {
        source.failAsOnePage(how);
        return;
    }
    if (next >= task.end())
        return;
    if (state == RunningHelper::State::TooLong) {
        source.fail(next, task.end(), how);
        return;
    }
    source.fail(next, next + 1, how);
    if (next + 1 < task.end())
        work_.addRun({task.source, next + 1, task.end() - next - 1, false});
}

} // namespace importer
