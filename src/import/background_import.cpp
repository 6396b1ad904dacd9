/*
 * Runs an import on a thread of its own and reports back through calls queued to the thread of the
 * object that started it. Both sides hold the Shared block, whose mutex guards the receiver, the
 * running job and the cancel flag. run publishes its job there so that cancel can reach it,
 * collects the result of each page, withdraws the job and posts the final outcome.
 */
#include "background_import.h"

#include "import/importer.h"
#include "messages/messages.h"

#include <mutex>
#include <thread>

namespace importer {

// What the import's thread and the object that started it share. The thread posts
// to the object only while it exists.
struct BackgroundImport::Shared {
    std::mutex mutex;
    BackgroundImport* receiver; // null once the object is going
    ImportJob* job = nullptr;   // while it runs
    bool cancelled = false;

    // Runs call(receiver) on the receiver's thread, if there still is one.
    template <typename Call>
    void post(Call call)
    {
        // Held while the call is queued, so the destructor cannot clear the receiver between the
        // test and its use.
        const std::lock_guard lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(receiver, [call = std::move(call), to = receiver] { call(to); }, Qt::QueuedConnection);
    }
};

BackgroundImport::BackgroundImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders,
                                   QObject* parent, PageRange pages)
    : QObject(parent), shared_(std::make_shared<Shared>())
{
    shared_->receiver = this;
    // Started last, once the receiver is set, because the thread reads it from its first post on.
    thread_ = std::thread(run, shared_, files, folder, otherPageFolders, pages);
}

BackgroundImport::~BackgroundImport()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->receiver = nullptr;
        shared_->cancelled = true;
        if (shared_->job)
            shared_->job->cancel();
    }
    // The lock must be free by now: the thread takes it to withdraw its job, and joining under it
    // would deadlock.
    thread_.join();
}

void BackgroundImport::cancel()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->cancelled = true;
    if (shared_->job)
        shared_->job->cancel();
}

void BackgroundImport::run(const std::shared_ptr<Shared>& shared, const QStringList& files, const QString& folder,
                           const QStringList& otherPageFolders, PageRange pages)
{
    Outcome outcome;
    std::unique_ptr<ImportJob> job; // outlives its place in `shared`, whatever is thrown
    try {
        job = startImport(files, folder, otherPageFolders, 0, pages);
        {
            const std::lock_guard lock(shared->mutex);
            shared->job = job.get();
            // A cancel during startImport found no job to stop and left only this flag.
            if (shared->cancelled)
                job->cancel();
        }
        const int pages = job->pageCount();
        shared->post([=](BackgroundImport* to) { emit to->counted(pages); });
        for (Outcome step; job->makeNextPage(step); step = {}) {
            outcome.written << step.written;
            outcome.failures << step.failures;
            outcome.leftOut << step.leftOut;
            // Three pages written and one failed make 4; pages left out are not counted.
            const int done = int(outcome.written.size() + outcome.failures.size());
            shared->post([=](BackgroundImport* to) { emit to->progressed(done, pages, step); });
        }
    } catch (const std::exception& e) {
        outcome.failures << msg::reasonOf(e);
    }
    {
        const std::lock_guard lock(shared->mutex);
        // Withdrawn before job is destroyed, so a late cancel does not reach a dead object.
        shared->job = nullptr;
    }
    shared->post([=](BackgroundImport* to) { emit to->finished(outcome); });
}

} // namespace importer
