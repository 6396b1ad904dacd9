#include "main_window.h"

#include "assets/assets.h"
#include "controls/bit_button.h"
#include "controls/file_list.h"
#include "controls/file_name_label.h"
#include "controls/picture_control.h"
#include "controls/save_dialog.h"
#include "exit_hold.h"
#include "folders/native_names.h"
#include "help/help_window.h"
#include "messages/messages.h"
#include "import/outcome.h"
#include "import_progress.h"
#include "layout.h"
#include "media_player.h"
#include "pages/colouring.h"
#include "paper/print_job.h"
#include "raster/error.h"
#include "ui/error_box.h"
#include "ui/screen_fit.h"
#include "ui/screen_saver_hold.h"
#include "ui/window_font.h"
#include "window_texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <chrono>
#include <malloc.h>

namespace {

// Page steps and saves make and drop buffers of one to two MiB: pages, display images,
// the files written. glibc carves them from the heap, where buffers of different sizes
// leave holes that stay resident, and a long session grew by a page every few
// minutes. The free pages go back to the system after such an action, but at most
// once in this interval: a page given back is faulted in again at its next use, which
// costs a few milliseconds on the next step (mapping every page buffer of its own
// made each step twice as slow).
constexpr auto kGiveBackInterval = std::chrono::seconds(30);
constexpr int kGiveBackDelayMs = 50; // after the step has been drawn

void giveBackFreedMemory()
{
#ifdef __GLIBC__
    static auto last = std::chrono::steady_clock::time_point{};
    const auto now = std::chrono::steady_clock::now();
    if (now - last < kGiveBackInterval)
        return;
    last = now;
    QTimer::singleShot(kGiveBackDelayMs, [] { malloc_trim(0); });
#endif
}

QFont windowFont(const ui::WindowScale& scale, bool bold = false)
{
    return ui::windowFont(scale.fontPixels(layout::kFontPixels), bold);
}

// The twenty swatches' members in the order of their numbers.
constexpr PictureControl* TfmMain::*kSwatchMembers[20] = {
    &TfmMain::imgCol1,  &TfmMain::imgCol2,  &TfmMain::imgCol3,  &TfmMain::imgCol4,  &TfmMain::imgCol5,
    &TfmMain::imgCol6,  &TfmMain::imgCol7,  &TfmMain::imgCol8,  &TfmMain::imgCol9,  &TfmMain::imgCol10,
    &TfmMain::imgCol11, &TfmMain::imgCol12, &TfmMain::imgCol13, &TfmMain::imgCol14, &TfmMain::imgCol15,
    &TfmMain::imgCol16, &TfmMain::imgCol17, &TfmMain::imgCol18, &TfmMain::imgCol19, &TfmMain::imgCol20,
};

BitButton* makeButton(const layout::Button& row, QWidget* parent)
{
    auto* button = new BitButton(assets::glyphIcon(row.glyph), assets::glyphSize(row.glyph),
                                 QString::fromUtf8(row.caption), parent);
    button->setObjectName(QString::fromLatin1(row.name));
    if (*row.toolTip)
        button->setTimedToolTip(QString::fromUtf8(row.toolTip), layout::kToolTipMs);
    return button;
}

void plainMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ui::applicationTitle(), text, QMessageBox::Ok);
    ui::shareOkIcon(box);
    box.exec();
}

} // namespace

TfmMain::TfmMain(const QString& programFolder)
    : TfmMain(ProgramFolders::portable(programFolder))
{
}

TfmMain::TfmMain(const ProgramFolders& folders)
    : folders_(folders)
{
    msg::speakTheWindowsLanguage(); // what an import tells the window, it tells in the window's words
    setWindowTitle(QString::fromUtf8(layout::kCaption));
    setWindowIcon(assets::programIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setMouseTracking(true);
    setAcceptDrops(true);
    setCursor(Qt::CrossCursor);
    createControls();
    connectHandlers();
    FormCreate(this);
}

TfmMain::~TfmMain() = default;

bool TfmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The last modal window has closed; the handler that opened it ends before the
    // queued call runs.
    if (event->type() == QEvent::WindowUnblocked && waitingPages_)
        QMetaObject::invokeMethod(this, [this] { ui::guarded([this] { showWaitingPages(); }); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TfmMain::showWaitingPages()
{
    if (!QApplication::activeModalWidget() && waitingPages_)
        showNewPages(*std::exchange(waitingPages_, nullptr));
}

void TfmMain::createControls()
{
    // Created bottom to top: pictures and the label, then the brush above them, then
    // the buttons and the check box above everything.
    for (const layout::Swatch& row : layout::kSwatches) {
        auto* control = new PictureControl(this);
        control->setAutoSize(true);
        control->setPicture(assets::swatchPicture(row.colour));
        control->hint = QString::fromUtf8(row.hint);
        control->setObjectName(QStringLiteral("imgCol%1").arg(row.number));
        this->*kSwatchMembers[row.number - 1] = control;
    }

    imgRuvaruzor = new PictureControl(this);
    imgRuvaruzor->setObjectName(QStringLiteral("imgRuvaruzor"));
    imgRuvaruzor->setCenter(true);
    imgRuvaruzor->setCursor(Qt::DragMoveCursor);

    lFileName = new FileNameLabel(layout::kFileNameRight, layout::kFileNameTop, this);
    lFileName->setObjectName(QStringLiteral("lFileName"));
    lFileName->setText(QStringLiteral("filename"));

    imgPointer = new PictureControl(this);
    imgPointer->setObjectName(QStringLiteral("imgPointer"));
    imgPointer->setAutoSize(true);
    imgPointer->setTransparent(true);
    imgPointer->setPicture(assets::brushPicture());

    btnPrev = makeButton(layout::kPrev, this);
    btnNext = makeButton(layout::kNext, this);
    btnSave = makeButton(layout::kSave, this);
    btnHelp = makeButton(layout::kHelp, this);
    cbSound = new QCheckBox(QString::fromUtf8(layout::kSoundCaption), this);
    cbSound->setCursor(Qt::PointingHandCursor);
    cbSound->setChecked(true);
    btnExit = makeButton(layout::kExit, this);
    for (QWidget* w : std::initializer_list<QWidget*>{btnPrev, btnNext, btnSave, btnHelp, cbSound, btnExit})
        w->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(btnPrev, btnNext);
    setTabOrder(btnNext, btnSave);
    setTabOrder(btnSave, btnHelp);
    setTabOrder(btnHelp, cbSound);
    setTabOrder(cbSound, btnExit);
    cbSound->setObjectName(QStringLiteral("cbSound"));

    actPrint = new QShortcut(QKeySequence::Print, this);

    fileslist = std::make_unique<FileList>();
    mPlayer1 = std::make_unique<MediaPlayer>(); // opens nothing until a voice is asked for
    sdSaveFile = nullptr; // made at the first save: building it costs start-up time
    placeControls();
}

void TfmMain::placeControls()
{
    const ui::WindowScale& s = scale_;
    const QPoint o = origin_;
    if (!forChild())
        setFixedSize(s.size({layout::kClientWidth, layout::kClientHeight}));
    for (const layout::Swatch& row : layout::kSwatches) {
        swatch(row.number)->move(s.point(row.left, row.top) + o);
        swatch(row.number)->setScale(s.factor());
    }
    imgRuvaruzor->setGeometry(s.rect(layout::kPageView).translated(o));
    imgRuvaruzor->setScale(s.factor(), {layout::kPageView.width, layout::kPageView.height});
    lFileName->setFont(windowFont(s));
    lFileName->place(s(layout::kFileNameRight) + o.x(), s(layout::kFileNameTop) + o.y());
    imgPointer->move(s.point(layout::kBrush.left, layout::kBrush.top) + o);
    imgPointer->setScale(s.factor());
    const std::pair<BitButton*, const layout::Button*> buttons[] = {
        {btnPrev, &layout::kPrev}, {btnNext, &layout::kNext}, {btnSave, &layout::kSave},
        {btnHelp, &layout::kHelp}, {btnExit, &layout::kExit},
    };
    for (auto [button, row] : buttons) {
        button->setGeometry(s.rect(row->place).translated(o));
        button->setFont(windowFont(s, row->bold));
        button->setIconSize(s.size(assets::glyphSize(row->glyph)));
    }
    cbSound->setGeometry(s.rect(layout::kSound).translated(o));
    cbSound->setFont(windowFont(s, true));
}

void TfmMain::setScale(double factor)
{
    scale_ = ui::WindowScale(factor);
    placeControls();
    if (help_)
        help_->setScale(factor);
}

void TfmMain::fillArea(QSize area)
{
    const QSize client(layout::kClientWidth, layout::kClientHeight);
    const double factor = ui::fillFactor(area, client);
    origin_ = ui::centredIn(QRect(QPoint(), area), ui::WindowScale(factor).size(client));
    setScale(factor);
}

void TfmMain::showFullScreenForChild(std::chrono::milliseconds exitHold)
{
    exitHold_ = new ExitHold(btnExit, exitHold, this);
    connect(exitHold_, &ExitHold::held, this, [this] {
        leaving_ = true;
        close();
    });
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Laid out and sized before it shows, so that the window is made at the screen's
    // size; whatever the window manager then gives it is laid out anew.
    setGeometry(screen()->geometry());
    fillArea(size());
    showFullScreen();
    activateWindow();
    btnNext->setFocus();
    screenSaverHold_ = std::make_unique<ui::ScreenSaverHold>(QString::fromUtf8(window_texts::kScreenSaverReason));
}

void TfmMain::resizeEvent(QResizeEvent* event)
{
    // The window manager decides the full screen's size: the screen's, or, on a
    // desktop that will not cover its panels, what they leave.
    if (forChild() && event->size() != event->oldSize())
        fillArea(event->size());
    QWidget::resizeEvent(event);
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    if (forChild() && !leaving_) {
        event->ignore(); // the window manager's close, Alt+F4: only a held Exit ends it
        return;
    }
    QWidget::closeEvent(event);
}

void TfmMain::connectHandlers()
{
    auto guard = [](auto handler) {
        return [handler](auto... args) { ui::guarded([&] { handler(args...); }); };
    };
    for (int n = 1; n <= 20; ++n) {
        connect(swatch(n), &PictureControl::clicked, this, guard([this](PictureControl* s) { imgCol1Click(s); }));
        connect(swatch(n), &PictureControl::mouseMoved, this,
                guard([this](QWidget* s, int x, int y) { FormMouseMove(s, x, y); }));
    }
    for (PictureControl* p : {imgRuvaruzor, imgPointer})
        connect(p, &PictureControl::mouseMoved, this, guard([this](QWidget* s, int x, int y) { FormMouseMove(s, x, y); }));
    connect(imgRuvaruzor, &PictureControl::clicked, this, guard([this](PictureControl* s) { imgRuvaruzorClick(s); }));
    connect(imgPointer, &PictureControl::clicked, this, guard([this](PictureControl* s) { imgPointerClick(s); }));
    connect(btnNext, &QPushButton::clicked, this, guard([this](bool) { btnNextClick(btnNext); }));
    connect(btnPrev, &QPushButton::clicked, this, guard([this](bool) { btnPrevClick(btnPrev); }));
    connect(btnSave, &QPushButton::clicked, this, guard([this](bool) { btnSaveClick(btnSave); }));
    connect(btnHelp, &QPushButton::clicked, this, guard([this](bool) { btnHelpClick(btnHelp); }));
    connect(btnExit, &QPushButton::clicked, this, guard([this](bool) { btnExitClick(btnExit); }));
    connect(actPrint, &QShortcut::activated, this, guard([this] { actPrintExecute(actPrint); }));
}

PictureControl* TfmMain::swatch(int number) const
{
    return this->*kSwatchMembers[number - 1];
}

void TfmMain::FormCreate(QObject*)
{
    // 1. The page list and the first page. A failure is reported, and start-up goes
    //    on: the child still gets white paint and the brush in place of the cursor.
    ui::guarded([this] {
        fileslist->setDirectories(folders_.pageFolders());
        PageIndex = -1;
        if (fileslist->count() == 0)
            lFileName->setText(QString()); // nothing to show: an empty view, no name
        GetNextFile(true);
    });
    // 2. White paint until a swatch is clicked.
    PaintColor = raster::kWhite;
    // 3. No system cursor over the pictures and the window: the brush stands in for it.
    imgRuvaruzor->setCursor(Qt::BlankCursor);
    for (int n = 1; n <= 20; ++n)
        swatch(n)->setCursor(Qt::BlankCursor);
    setCursor(Qt::BlankCursor);
    imgPointer->setCursor(Qt::BlankCursor);
}

void TfmMain::showCentred()
{
    const ui::ScreenFit fit = ui::fitToScreen(this, {layout::kClientWidth, layout::kClientHeight});
    if (fit.factor < 1) {
        // Placed before it shows, so that it appears where it stays; by its client
        // area, which is how Qt places a window that has its native window already.
        setScale(fit.factor);
        winId();
        const QPoint frame = ui::centredIn(fit.available, size().grownBy(fit.frame));
        move(frame + QPoint(fit.frame.left(), fit.frame.top()));
        show();
    } else {
        // Centred on the whole desktop, all monitors together, never off its top-left.
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        show();
        move(ui::centredIn(desktop, frameGeometry().size()));
    }
    activateWindow();
    btnNext->setFocus();
}

void TfmMain::btnExitClick(QObject*)
{
    if (forChild()) {
        exitHold_->showHint(); // a click, or the keyboard: Exit must be held with the mouse
        return;
    }
    close();
}

void TfmMain::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over the buttons, the check box and the label reach the window only because
    // those controls pass them on; they have no mouse-move handler, so the brush stays.
    const QPoint p = event->position().toPoint();
    if (QWidget* under = childAt(p); under && under != imgPointer && !qobject_cast<PictureControl*>(under))
        return;
    ui::guarded([&] { FormMouseMove(this, p.x(), p.y()); });
}

void TfmMain::FormMouseMove(QWidget* sender, int x, int y)
{
    if (sender == this)
        imgPointer->move(x, y); // the brush's corner under the hot spot
    else // one pixel right of and one above the hot spot, so clicks reach what is beneath
        imgPointer->move(sender->x() + x + 1, sender->y() + y - 1);
}

void TfmMain::imgCol1Click(PictureControl* sender)
{
    // Sound step: the colour's name from Voices/ (the user's own first, when installed),
    // cutting off a voice still sounding.
    // Unticked, nothing about voices is touched; a missing voice is no error. A voice
    // that cannot be opened ends the click here, before the colour changes.
    if (cbSound->isChecked()) {
        mPlayer1->FileName = folders_.voiceFile(sender->hint);
        if (fileExists(mPlayer1->FileName)) {
            mPlayer1->Open();
            mPlayer1->Play();
        }
    }
    // Colour step: the paint colour is the swatch picture's sample pixel, and the
    // brush's tuft is flooded with it.
    PaintColor = sender->picture()->bitmap().pixel(10, 10);
    pages::Page& brush = *imgPointer->picture();
    const raster::TColor tuft = brush.bitmap().pixel(20, 20);
    imgPointer->pictureChanged(pages::fillArea(brush, 20, 20, tuft, PaintColor));
}

void TfmMain::imgPointerClick(QObject* sender)
{
    imgRuvaruzorClick(sender);
}

void TfmMain::imgRuvaruzorClick(QObject*)
{
    pages::Page* page = imgRuvaruzor->picture();
    if (!page)
        return; // no page could be shown: nothing to colour
    // The position is the cursor's now, whichever control took the click.
    const QPoint pixel = imgRuvaruzor->picturePixelAt(imgRuvaruzor->mapFromGlobal(QCursor::pos()));
    const raster::Rect changed = pages::paintArea(*page, pixel.x(), pixel.y(), PaintColor);
    coloured_ = coloured_ || !changed.empty();
    imgRuvaruzor->pictureChanged(changed);
}

void TfmMain::btnNextClick(QObject*)
{
    GetNextFile(true);
}

void TfmMain::btnPrevClick(QObject*)
{
    GetNextFile(false);
}

void TfmMain::GetNextFile(bool forward)
{
    const int n = fileslist->count();
    if (n == 0)
        return; // an empty Images folder: the arrows do nothing
    // The index is stored first, so a failed load still moves on.
    if (forward)
        PageIndex = PageIndex + 1 >= n ? 0 : PageIndex + 1;
    else
        PageIndex = PageIndex <= 0 ? n - 1 : PageIndex - 1;
    const QString entry = fileslist->item(PageIndex);
    const QString path = fileslist->path(PageIndex);
    if (fileExists(path)) {
        imgRuvaruzor->setPicture(pages::loadPage(native_names::toPath(path))); // a failure ends the step here
        coloured_ = false;
    } else {
        plainMessage(QStringLiteral("Invalid file ") + path);
    }
    lFileName->setText(entry);
    giveBackFreedMemory();
}

void TfmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfmMain::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        files << (url.isLocalFile() ? native_names::fromLocalUrl(url) : url.toString()); // a name's bytes as they are
    event->acceptProposedAction();
    // Imported once the drop is over: the program it came from waits for the drop's
    // end, and an error box must not hold it.
    QMetaObject::invokeMethod(this, [this, files] { ui::guarded([&] { FormDragDrop(files); }); }, Qt::QueuedConnection);
}

void TfmMain::FormDragDrop(const QStringList& files)
{
    if (files.isEmpty()) // the dragging program could not hand its data over
        throw raster::Error("The drop holds no files to make pages of");
    // Made on a thread of their own: the window goes on meanwhile.
    new ImportProgress(files, folders_, this,
                       [this](const importer::Outcome& outcome) { ui::guarded([&] { showNewPages(outcome); }); });
}

void TfmMain::showNewPages(importer::Outcome outcome)
{
    if (QApplication::activeModalWidget()) {
        if (!waitingPages_) {
            waitingPages_ = std::make_unique<importer::Outcome>();
            window()->installEventFilter(this); // the window it is shown in hears the modal close
        }
        waitingPages_->written << outcome.written;
        waitingPages_->failures << outcome.failures;
        waitingPages_->leftOut << outcome.leftOut;
        return;
    }
    if (!outcome.written.isEmpty()) {
        int first = -1;
        for (const QString& path : outcome.written) {
            const int index = fileslist->add(path);
            if (index <= PageIndex)
                ++PageIndex; // the page shown stays the page shown
            if (first < 0)
                first = index;
            else if (index <= first)
                ++first; // a later page sorted in before the first one
        }
        if (coloured_) {
            plainMessage(QString::fromUtf8(window_texts::kPagesAdded).arg(outcome.written.size()));
        } else {
            PageIndex = first - 1;
            GetNextFile(true);
        }
    }
    for (const importer::PagesLeftOut& file : outcome.leftOut)
        offerTheRest(file);
    if (!outcome.failures.isEmpty())
        throw raster::Error(outcome.failures.join(u'\n').toStdString());
}

void TfmMain::offerTheRest(importer::PagesLeftOut file)
{
    QMessageBox box(QMessageBox::Question, ui::applicationTitle(),
                    QString::fromUtf8(window_texts::kMorePages)
                        .arg(QFileInfo(file.file).fileName(), QString::number(file.pages), QString::number(file.made)),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No); // a disk is not filled unasked
    if (box.exec() == QMessageBox::Yes)
        new ImportProgress({file.file}, folders_, this,
                           [this](const importer::Outcome& outcome) { ui::guarded([&] { showNewPages(outcome); }); },
                           {file.made, file.pages - file.made});
}

void TfmMain::btnSaveClick(QObject*)
{
    if (!imgRuvaruzor->picture())
        return; // nothing was ever shown: nothing to save
    if (!sdSaveFile)
        sdSaveFile = new SaveDialog(this);
    folders_.makeSaveFolder(); // installed: the pictures folder's Pimbola/, on the first save
    sdSaveFile->setDirectory(folders_.saveFolder());
    sdSaveFile->selectFile(lFileName->text());
    // The page is asked for again once the dialog's own event loop has ended, in which
    // anything may have happened. New pages wait while it is open, so this is the page
    // it was opened for.
    if (sdSaveFile->exec() == QDialog::Accepted && !sdSaveFile->selectedFiles().isEmpty())
        if (pages::Page* page = imgRuvaruzor->picture())
            page->save(sdSaveFile->selectedFiles().first().toStdString());
    giveBackFreedMemory();
}

void TfmMain::actPrintExecute(QObject*)
{
    // Taken before the dialog's own event loop runs, in which the page may be replaced:
    // what prints is what was shown when printing was asked for.
    const QImage picture = imgRuvaruzor->picture() ? imgRuvaruzor->picture()->image() : QImage();
    if (picture.isNull())
        return; // nothing was ever shown: nothing to print
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(lFileName->text());
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false); // one page, always
    if (dialog.exec() == QDialog::Accepted)
        paper::printPicture(printer, picture);
}

TfmHelp& TfmMain::help()
{
    if (!help_) {
        help_ = new TfmHelp(folders_, this); // its text is read at each showing
        if (scale_.factor() != 1)
            help_->setScale(scale_.factor());
    }
    return *help_;
}

void TfmMain::btnHelpClick(QObject*)
{
    help().showModal();
}
