#include "import_progress.h"

#include "folders/program_folders.h"
#include "import/background_import.h"
#include "ui/error_box.h"

#include <QProgressDialog>

namespace {

// A quick import shows no dialog at all.
constexpr int kShowAfterMs = 400;
constexpr const char* kMaking = "Making pages of the pictures…";
constexpr const char* kMakingPage = "Making pages: %1 of %2";
constexpr const char* kCancel = "Cancel";

} // namespace

ImportProgress::ImportProgress(const QStringList& files, const ProgramFolders& folders, QWidget* window,
                               std::function<void(const importer::Outcome&)> done)
    : QObject(window)
{
    auto* import = new importer::BackgroundImport(files, folders.userPagesFolder(), folders.pageFolders(), this);

    // Not modal: the window goes on drawing and colouring meanwhile.
    dialog_ = new QProgressDialog(QString::fromUtf8(kMaking), QString::fromUtf8(kCancel), 0, 0, window);
    dialog_->setWindowTitle(ui::applicationTitle());
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(kShowAfterMs);
    dialog_->setValue(0); // starts the wait before it shows

    connect(dialog_, &QProgressDialog::canceled, import, &importer::BackgroundImport::cancel);
    connect(import, &importer::BackgroundImport::counted, this, [this](int pages) {
        dialog_->setMaximum(pages);
        dialog_->setLabelText(QString::fromUtf8(kMakingPage).arg(QString::number(1), QString::number(pages)));
    });
    connect(import, &importer::BackgroundImport::progressed, this, [this](int made, int pages) {
        if (dialog_->wasCanceled())
            return;
        dialog_->setValue(std::min(made, pages));
        if (made < pages)
            dialog_->setLabelText(QString::fromUtf8(kMakingPage).arg(QString::number(made + 1), QString::number(pages)));
    });
    connect(import, &importer::BackgroundImport::finished, this, [this, done = std::move(done)](const importer::Outcome& outcome) {
        delete dialog_;
        deleteLater();
        done(outcome);
    });
}

ImportProgress::~ImportProgress()
{
    delete dialog_;
}
