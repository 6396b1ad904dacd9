#pragma once

#include <QFileDialog>

// The save dialog: one filter, a default suffix, no overwrite question, and a name
// whose folder does not exist keeps the user in the dialog.
class SaveDialog : public QFileDialog {
public:
    explicit SaveDialog(QWidget* parent = nullptr);

protected:
    void accept() override;
};
