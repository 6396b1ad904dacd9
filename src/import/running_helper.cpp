/*
 * Builds a helper's command line and follows the helper through its result pipe. Bytes go from the
 * pipe into reader_, which cuts them into messages; order_ checks each message before the caller's
 * function sees it. Once state_ has left Working, read() takes nothing more.
 */
#include "running_helper.h"

#include "import_tuning.h"
#include "lineart/line_art.h"

#include <cerrno>
#include <unistd.h>

namespace importer {

namespace {

// What one read takes from the pipe at most: a whole page's mask is 61 KiB.
constexpr std::size_t kReadBytes = 64 * 1024;

} // namespace

QStringList helperArguments(const Task& task, const QString& suffix)
{
    QStringList arguments;
    if (task.count)
        arguments << QStringLiteral("--count");
    // The CPU allowance grows with the run's length; a task of 0 pages, as counting tasks are,
    // gets the base allowance alone.
    arguments << QStringLiteral("--first") << QString::number(task.first) << QStringLiteral("--pages")
              << QString::number(task.pages) << QStringLiteral("--side") << QString::number(lineart::kPageSide)
              << QStringLiteral("--suffix") << suffix << QStringLiteral("--cpu-seconds")
              << QString::number(tuning::kCpuSeconds + tuning::kCpuSecondsPerPage * unsigned(task.pages));
    return arguments;
}

RunningHelper::RunningHelper(const Task& task, std::unique_ptr<HelperProcess> process, int side)
    : order_(task), process_(std::move(process)), reader_(side), deadline_(task.pages)
{
}

void RunningHelper::read(const std::function<void(HelperOrder::Step, const protocol::Message&)>& take)
{
    std::vector<std::uint8_t> bytes(kReadBytes);
    while (state_ == State::Working) {
        const ssize_t n = ::read(process_->resultFd(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // The pipe is empty for now: the state stays Working and a later call goes on from here.
        if (n < 0 && errno == EAGAIN)
            return;
        if (n <= 0) {
            // A message cut off by the helper's end is as broken as a bad one.
            state_ = reader_.midMessage() ? State::Broken : State::Ended;
            return;
        }
        // Any bytes count as a sign of life, even part of a message.
        deadline_.heard();
        reader_.append(bytes.data(), std::size_t(n));
        // One read may bring several messages or only a piece of one; a piece waits in reader_ for
        // the next read.
        while (const std::optional<protocol::Message> message = reader_.next()) {
            const HelperOrder::Step step = order_.take(*message);
            if (step == HelperOrder::Step::Broken) {
                state_ = State::Broken;
                return;
            }
            take(step, *message);
        }
        // Asked only after the loop, so whole messages ahead of the bad data have already been
        // handed on.
        if (reader_.broken())
            state_ = State::Broken;
    }
}

void RunningHelper::endAsTooLong()
{
    process_->kill();
    state_ = State::TooLong;
}

} // namespace importer
