#pragma once

#include "import/cancel_switch.h"
#include "import/file_results.h"
#include "import/import_job.h"
#include "import/new_pages_folder.h"
#include "import/page_cap.h"
#include "import/picture_opening.h"
#include "import/running_helper.h"
#include "import/work_list.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace importer {

// An import whose pages import helpers make (importer.h): the files' work handed out
// to helpers side by side, what they send taken as it comes, each helper held to its
// deadline, and the pages published in the files' order.
class HelperImport final : public ImportJob {
public:
    HelperImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders, int helpers,
                 PageRange range);
    ~HelperImport() override;

    int pageCount() noexcept override;
    bool makeNextPage(Outcome& outcome) noexcept override;
    void cancel() noexcept override;

private:
    // The work list.
    bool counted();
    bool saidNotConfined(Outcome& outcome);
    void setCount(int source, int pagesInFile);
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

    NewPagesFolder folder_;
    QString program_;
    int helpers_;
    PageRange range_;
    std::vector<FileResults> sources_;
    WorkList work_;
    std::vector<std::unique_ptr<RunningHelper>> running_;
    std::size_t next_ = 0; // the source and page to be published next
    int page_ = 0;
    bool begun_ = false; // whether page_ is the first file's first page yet
    bool notConfined_ = false, toldNotConfined_ = false;
    CancelSwitch cancel_;
};

} // namespace importer
