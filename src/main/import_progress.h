#pragma once

#include "import/outcome.h"

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>

#include <functional>

class ProgramFolders;
class QWidget;

// Picture files made into pages while the window goes on: the import runs on a thread
// of its own, and a progress dialog ("Making pages: 3 of 20", Cancel) appears when it
// takes more than a moment. At the end, cancelled or not, `done` gets what was made;
// then the object deletes itself. Deleting it earlier cancels the import.
class ImportProgress : public QObject {
    Q_OBJECT
public:
    ImportProgress(const QStringList& files, const ProgramFolders& folders, QWidget* window,
                   std::function<void(const importer::Outcome&)> done);
    ~ImportProgress() override;

    QProgressDialog* dialog() const { return dialog_; }

private:
    QPointer<QProgressDialog> dialog_;
};
