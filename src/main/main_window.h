#pragma once

#include "folders/program_folders.h"
#include "raster/color.h"
#include "ui/window_scale.h"

#include <QCheckBox>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>

class BitButton;
class ExitHold;
class FileList;
class FileNameLabel;
class MediaPlayer;
class PictureControl;
class QShortcut;
class SaveDialog;
class TfmHelp;
namespace importer {
struct Outcome;
struct PagesLeftOut;
}
namespace ui {
class ScreenSaverHold;
}

// The main window: the palette, the page view, the brush that stands in for the
// cursor, and the buttons. Handlers are named after control and event.
class TfmMain : public QWidget {
    Q_OBJECT
public:
    // Where the pages, voices and about text are and where saving starts.
    explicit TfmMain(const ProgramFolders& folders);
    // A portable program folder: Images/, Voices/, Save/ and readme.txt.
    explicit TfmMain(const QString& programFolder);
    ~TfmMain() override;

    // Controls, in the order the window declares them.
    BitButton* btnExit;
    PictureControl *imgCol1, *imgCol2, *imgCol3, *imgCol7, *imgCol6, *imgCol8, *imgCol4, *imgCol12, *imgCol5,
        *imgCol9, *imgCol11, *imgCol10;
    PictureControl* imgRuvaruzor;
    BitButton* btnNext;
    FileNameLabel* lFileName;
    std::unique_ptr<FileList> fileslist;
    BitButton* btnHelp;
    BitButton* btnSave;
    SaveDialog* sdSaveFile;
    PictureControl *imgCol13, *imgCol14;
    std::unique_ptr<MediaPlayer> mPlayer1;
    BitButton* btnPrev;
    QCheckBox* cbSound;
    PictureControl *imgCol15, *imgCol16, *imgCol17, *imgCol18, *imgCol19, *imgCol20;
    PictureControl* imgPointer;
    QShortcut* actPrint; // the desktop's print shortcut, Ctrl+P

    // The window's own state: the paint colour (white until a swatch is clicked) and
    // the index in the page list of the page last stepped to (-1 before the first step).
    raster::TColor PaintColor = 0;
    int PageIndex = -1;

    // The about window: made when first asked for, a child of the main window.
    TfmHelp& help();

    // Handlers.
    void btnExitClick(QObject* sender);
    void FormMouseMove(QWidget* sender, int x, int y);
    void imgRuvaruzorClick(QObject* sender);
    void FormCreate(QObject* sender);
    void imgCol1Click(PictureControl* sender);
    void imgPointerClick(QObject* sender);
    void btnNextClick(QObject* sender);
    void GetNextFile(bool forward);
    void btnHelpClick(QObject* sender);
    void btnSaveClick(QObject* sender);
    void btnPrevClick(QObject* sender);
    // Prints the page as it is shown, coloured, through the print dialog.
    void actPrintExecute(QObject* sender);
    // Picture files dropped onto the window become pages, made while the window goes
    // on; then they are shown (showNewPages).
    void FormDragDrop(const QStringList& files);
    // New pages join the page list; the first is shown unless the page on screen has
    // been coloured since it was shown, which then stays, and the window says so.
    // Failures are raised. While any modal window is open (a box, the save, print or
    // about window), the pages wait until none is: the handler that opened it may
    // still be running.
    void showNewPages(importer::Outcome outcome); // a copy: its message boxes run nested event loops
    // Asks whether the pages of a file beyond those made are wanted, and makes them.
    void offerTheRest(importer::PagesLeftOut file);

    // The twenty swatches in the order of their numbers.
    PictureControl* swatch(int number) const;
    const ProgramFolders& folders() const { return folders_; }

    // Shows the window as start-up does, focus on btnNext: as laid out and centred on
    // the whole desktop, or, where the screen it opens on is too small for it, scaled
    // down to fit and centred in the screen's free area.
    void showCentred();

    // Shows the window on the whole screen for a child: as laid out, made as large as
    // the screen allows and centred on it in the window's own colour, above the
    // desktop's panels. Nothing leaves it by accident: the window manager's close,
    // keys and a click on Exit do not; Exit held down for exitHold does. The screen
    // saver is held off meanwhile.
    void showFullScreenForChild(std::chrono::milliseconds exitHold = kExitHold);
    static constexpr std::chrono::milliseconds kExitHold{2000}; // long for a child, short for a grown-up
    bool forChild() const { return exitHold_ != nullptr; }
    ExitHold* exitHold() const { return exitHold_; }

    // Shows everything at a scale (1: as laid out), the about window too. Colouring
    // stays on the page's own pixels at any scale.
    void setScale(double factor);
    double scale() const { return scale_.factor(); }
    // Where the layout's top-left corner lies in the window: off the corner only on
    // the full screen.
    QPoint layoutOrigin() const { return origin_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void placeControls();
    // At the largest scale that fits the area, centred in it.
    void fillArea(QSize area);
    void connectHandlers();
    // New pages that arrived while a modal window was open, shown once none is.
    void showWaitingPages();

    ProgramFolders folders_;
    TfmHelp* help_ = nullptr;
    ui::WindowScale scale_;
    QPoint origin_;
    ExitHold* exitHold_ = nullptr; // on the child's full screen
    std::unique_ptr<ui::ScreenSaverHold> screenSaverHold_;
    bool leaving_ = false; // Exit has been held: the window may close
    bool coloured_ = false;  // the page shown has been coloured since it was shown
    std::unique_ptr<importer::Outcome> waitingPages_;
};
