#pragma once

#include "folders/program_folders.h"
#include "ui/window_scale.h"

#include <QDialog>

class BitButton;
class QLabel;
class QTextEdit;

// The about window: the program's title and version beside the text of readme.txt,
// read anew at every showing.
class TfmHelp : public QDialog {
    Q_OBJECT
public:
    TfmHelp(const ProgramFolders& folders, QWidget* mainWindow);
    // A portable program folder's readme.txt.
    TfmHelp(const QString& programFolder, QWidget* mainWindow);

    QTextEdit* Memo1;
    QLabel *Label1, *Label2, *Label3, *Label5, *Label6, *Label7;
    BitButton* btnExit;
    QLabel *Label8, *Label9, *Label10;

    void btnExitClick(QObject* sender);
    // Loads readme.txt into the memo; raises the file's error, keeping the old text.
    void FormShow(QObject* sender);

    // Shows the window modally over the main window until it is closed. An error of
    // FormShow is reported first, and the window shows with the text it had.
    void showModal();

    // Shows everything at the main window's scale (1: as laid out).
    void setScale(double factor);

protected:
    // Escape does not close it: only its Exit button, the title bar and the system menu do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeControls();

    ProgramFolders folders_;
    ui::WindowScale scale_;
    bool shownBefore_ = false;
};
