#pragma once

#include "import/outcome.h"
#include "import/page_cap.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <thread>

namespace importer {

// An import run on a thread of its own, so that the window goes on drawing and
// answering while helpers make pages and the thread writes them. Its signals arrive
// on the thread that made it. The object owns the thread and joins it when it goes.
class BackgroundImport : public QObject {
    Q_OBJECT
public:
    BackgroundImport(const QStringList& files, const QString& folder, const QStringList& otherPageFolders,
                     QObject* parent = nullptr, PageRange pages = {});
    // Cancels, and waits for the thread, which only has to end its helpers.
    ~BackgroundImport() override;

    // Ends the helpers at once; pages already made stay. finished() follows.
    void cancel();

signals:
    // The files hold this many pages.
    void counted(int pages);
    // One more page is made or has failed: `step` says which.
    void progressed(int done, int pages, const importer::Outcome& step);
    // The pages made and the failures, the reason alone when nothing could be made.
    void finished(const importer::Outcome& outcome);

private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared, const QStringList& files, const QString& folder,
                    const QStringList& otherPageFolders, PageRange pages);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

} // namespace importer
