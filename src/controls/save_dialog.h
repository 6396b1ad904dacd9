#pragma once

#include <QFileDialog>

// The save dialog: one filter, a default suffix, no overwrite question, and a name
// whose folder does not exist keeps the user in the dialog. Closing it closes the
// name box's completion list too.
class SaveDialog : public QFileDialog {
public:
    explicit SaveDialog(QWidget* parent = nullptr);

protected:
    void accept() override;
    void done(int result) override;
};
