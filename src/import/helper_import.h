#pragma once

#include "import/import_job.h"
#include "import/new_pages_folder.h"
#include "import/picture_opening.h"
#include "import/running_helper.h"
#include "raster/unique_fd.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace importer {

// An import whose pages import helpers make (importer.h): the files' work handed out
// to helpers side by side, what they send taken as it comes, each helper held to its
// deadline, and the pages published in the files' order.
class HelperImport final : public ImportJob {
public:
    HelperImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders, int helpers);
    ~HelperImport() override;

    int pageCount() noexcept override;
    bool makeNextPage(Outcome& outcome) noexcept override;
    void cancel() noexcept override;

private:
    // A page made by a helper, or why it was not. A mask is published only once the
    // helper went on to the next page or ended cleanly: a helper that breaks the rules
    // right after it loses the page with it.
    struct PageResult {
        int width = 0, height = 0;
        std::vector<std::uint8_t> mask;
        QString failure;
        bool confirmed = true;
    };

    struct Source {
        OpenedPicture file;
        int count = 0; // 0 until known
        std::map<int, PageResult> results;
    };

    // The work list.
    bool counted();
    void setCount(int source, int count);
    void queue(const std::vector<Task>& tasks);
    int pagesAhead(const Task& task) const;

    // Helpers at work.
    template <typename Ready>
    bool pump(Ready ready);
    void startHelpers();
    void start(const Task& task);
    void waitForHelpers();
    void take(const Task& task, HelperOrder::Step step, const protocol::Message& m);
    void finish(RunningHelper* ending);
    void endHelpers();
    void failPages(const Task& task, int from, const QString& reason);

    NewPagesFolder folder_;
    QString program_;
    int helpers_;
    std::vector<Source> sources_;
    std::deque<Task> counting_, pages_;
    std::vector<std::unique_ptr<RunningHelper>> running_;
    std::size_t next_ = 0; // the source and page to be published next
    int page_ = 0;
    std::atomic<bool> cancelled_ = false;
    std::mutex liveMutex_;
    std::vector<const HelperProcess*> live_; // helpers that cancel() may end from another thread
    raster::UniqueFd wakeRead_, wakeWrite_;  // cancel() wakes the wait for helpers
};

} // namespace importer
