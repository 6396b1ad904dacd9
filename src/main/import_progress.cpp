#include "import_progress.h"

#include "folders/program_folders.h"
#include "import/background_import.h"
#include "ui/error_box.h"
#include "window_texts.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>

#include <utility>

namespace {

// A quick import shows no dialog at all.
constexpr int kShowAfterMs = 400;
// A cancel ends the helpers at once; the import's thread reports within this, unless
// it is still opening a file on a share that no longer answers.
constexpr int kCancelWaitMs = 500;
using window_texts::kCancel, window_texts::kMakingPage;

} // namespace

ImportProgress::ImportProgress(const QStringList& files, const ProgramFolders& folders, QWidget* window,
                               std::function<void(const importer::Outcome&)> done, importer::PageRange pages)
    : QObject(window),
      import_(new importer::BackgroundImport(files, folders.userPagesFolder(), folders.pageFolders(), this, pages)),
      done_(std::move(done))
{
    // Not modal: the window goes on drawing and colouring meanwhile.
    dialog_ = new QProgressDialog(QString::fromUtf8(window_texts::kMakingPages), QString::fromUtf8(kCancel), 0, 0, window);
    dialog_->setWindowTitle(ui::applicationTitle());
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(kShowAfterMs);
    dialog_->setValue(0); // starts the wait before it shows

    connect(dialog_, &QProgressDialog::canceled, this, &ImportProgress::cancelled);
    connect(import_, &importer::BackgroundImport::counted, this, [this](int pages) {
        dialog_->setMaximum(pages);
        dialog_->setLabelText(QString::fromUtf8(kMakingPage).arg(QString::number(1), QString::number(pages)));
    });
    connect(import_, &importer::BackgroundImport::progressed, this,
            [this](int made, int pages, const importer::Outcome& step) {
                made_.written << step.written;
                made_.failures << step.failures;
                made_.leftOut << step.leftOut;
                if (dialog_->wasCanceled())
                    return;
                dialog_->setValue(std::min(made, pages));
                if (made < pages)
                    dialog_->setLabelText(
                        QString::fromUtf8(kMakingPage).arg(QString::number(made + 1), QString::number(pages)));
            });
    connect(import_, &importer::BackgroundImport::finished, this, &ImportProgress::finish);
}

ImportProgress::~ImportProgress()
{
    delete dialog_;
}

void ImportProgress::cancelled()
{
    import_->cancel();
    // What was made so far is shown now, even if the thread is held up.
    QTimer::singleShot(kCancelWaitMs, this, [this] {
        if (!done_)
            return; // finished meanwhile
        import_->setParent(QCoreApplication::instance());
        connect(import_, &importer::BackgroundImport::finished, import_, &QObject::deleteLater);
        disconnect(import_, nullptr, this, nullptr);
        finish(made_);
    });
}

void ImportProgress::finish(const importer::Outcome& outcome)
{
    delete dialog_;
    deleteLater();
    // Once only: an error box shown by `done` runs its own event loop meanwhile.
    if (const auto done = std::exchange(done_, nullptr))
        done(outcome);
}
