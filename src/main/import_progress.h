#pragma once

#include "import/outcome.h"
#include "import/page_cap.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>

#include <functional>

class ProgramFolders;
class QWidget;

namespace importer {
class BackgroundImport;
}

// Picture files made into pages while the window goes on: the import runs on a thread
// of its own, and a progress dialog ("Готовлю страницы: 3 из 20", Отмена) appears when
// it takes more than a moment. At the end, cancelled or not, `done` gets what was made;
// then the object deletes itself. Deleting it earlier cancels the import.
class ImportProgress : public QObject {
    Q_OBJECT
public:
    ImportProgress(const QStringList& files, const ProgramFolders& folders, QWidget* window,
                   std::function<void(const importer::Outcome&)> done, importer::PageRange pages = {});
    ~ImportProgress() override;

private:
    void cancelled();
    void finish(const importer::Outcome& outcome);

    importer::BackgroundImport* import_;
    QPointer<QProgressDialog> dialog_;
    std::function<void(const importer::Outcome&)> done_;
    importer::Outcome made_; // what the import has reported so far
};
