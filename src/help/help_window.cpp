/*
 * Builds the about window from the layout tables and fills its text box from the readme file. The
 * constructor creates the controls once; placeControls alone gives them their geometry and fonts,
 * and runs again at each change of scale. showModal ties the rest together: it loads the text,
 * places the window on the first showing, then runs the dialog until it is closed. The object
 * lives on between showings, so the text and the window's position carry over to the next one.
 */
#include "help_window.h"

#include "assets/assets.h"
#include "controls/bit_button.h"
#include "help_layout.h"
#include "raster/byte_source.h"
#include "readme_text.h"
#include "ui/error_box.h"
#include "ui/screen_fit.h"
#include "ui/window_font.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTextEdit>

#include <stdexcept>

namespace {

QColor colourOf(help_layout::Colour c, const QPalette& palette)
{
    switch (c) {
    case help_layout::Colour::Navy: return QColor(0, 0, 128);
    case help_layout::Colour::White: return Qt::white;
    // Leaves the switch for the palette's own text colour, so this case follows the desktop's
    // theme where the others are fixed.
    case help_layout::Colour::WindowText: break;
    }
    return palette.color(QPalette::WindowText);
}

// The labels' members in the order of the label table.
QLabel* TfmHelp::*const kLabelMembers[] = {&TfmHelp::Label1, &TfmHelp::Label2, &TfmHelp::Label3,
                                           &TfmHelp::Label5, &TfmHelp::Label7, &TfmHelp::Label6,
                                           &TfmHelp::Label8, &TfmHelp::Label9, &TfmHelp::Label10};

} // namespace

TfmHelp::TfmHelp(const QString& programFolder, QWidget* mainWindow)
    : TfmHelp(ProgramFolders::portable(programFolder), mainWindow)
{
}

TfmHelp::TfmHelp(const ProgramFolders& folders, QWidget* mainWindow)
    : QDialog(mainWindow), folders_(folders)
{
    setWindowTitle(QString::fromUtf8(help_layout::kCaption));
    setWindowIcon(assets::programIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);
    setAutoFillBackground(true);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setAcceptRichText(false);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette face = Memo1->palette();
    face.setColor(QPalette::Base, palette().color(QPalette::Button));
    Memo1->setPalette(face);
    // Set as the document's default, so that it applies to paragraphs that have no alignment of
    // their own.
    Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));

    int i = 0;
    for (const help_layout::Label& row : help_layout::kLabels) {
        auto* label = new QLabel(QString::fromUtf8(row.text), this);
        label->setObjectName(QString::fromUtf8(row.name));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colourOf(row.colour, p));
        label->setPalette(p);
        // Rows and members are paired by position alone: the fifth row makes Label7 and the sixth
        // Label6. A row added to kLabels needs its member at the same place in kLabelMembers, or
        // this reads the wrong entry or runs past the end.
        this->*kLabelMembers[i++] = label;
    }

    btnExit = new BitButton(assets::glyphIcon(assets::Glyph::Exit), assets::glyphSize(assets::Glyph::Exit),
                            QStringLiteral("Exit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return pressed
    // elsewhere in the window could then trigger this one.
    btnExit->setAutoDefault(false);
    setTabOrder(Memo1, btnExit);
    connect(btnExit, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnExitClick(btnExit); }); });
    // Comes last because placeControls uses the text box, every label and the button, which must
    // all exist by now.
    placeControls();
}

void TfmHelp::setScale(double factor)
{
    scale_ = ui::WindowScale(factor);
    placeControls();
}

void TfmHelp::placeControls()
{
    // Each size is worked out from the layout constants and not from the current geometry, so
    // repeated changes of scale do not add up rounding errors.
    const ui::WindowScale& s = scale_;
    setFixedSize(s.size({help_layout::kClientWidth, help_layout::kClientHeight}));
    Memo1->setGeometry(s.rect(help_layout::kMemo));
    Memo1->setFont(ui::windowFont(s.fontPixels(help_layout::kMemoFontPixels)));
    int i = 0;
    for (const help_layout::Label& row : help_layout::kLabels) {
        QLabel* label = this->*kLabelMembers[i++];
        label->setFont(ui::windowFont(s.fontPixels(row.pixelSize), row.bold));
        label->move(s.point(row.left, row.top));
        // The table gives labels no width or height. They take their size from the text, so the
        // font has to be set before this call.
        label->adjustSize();
    }
    btnExit->setGeometry(s.rect(help_layout::kExit));
    btnExit->setFont(ui::windowFont(s.fontPixels(help_layout::kExitFontPixels), true));
    btnExit->setIconSize(s.size(assets::glyphSize(assets::Glyph::Exit)));
}

void TfmHelp::btnExitClick(QObject*)
{
    // Closing hides the dialog and ends the exec() in showModal.
    close();
}

void TfmHelp::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on Escape, so the key stops here and the others go on to the
    // base class.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TfmHelp::FormShow(QObject*)
{
    const raster::FileSource file(folders_.readmeFile().toStdString());
    // Tested before the buffer is allocated. A file of exactly 16777216 bytes still passes; one
    // byte more raises the error. The text box is touched only at the very end, so a failure at
    // any earlier step leaves the old text in it.
    if (file.size() > std::uint64_t(help_layout::kMemoCapacityBytes))
        throw std::runtime_error(help_layout::kTooLarge);
    QByteArray bytes(qsizetype(file.size()), Qt::Uninitialized);
    file.read(0, bytes.data(), std::size_t(bytes.size()));
    const QString text = readmeText(bytes);
    if (text != Memo1->toPlainText()) // an unchanged text keeps the reader's place
        Memo1->setPlainText(text);
}

void TfmHelp::showModal()
{
    ui::guarded([this] { FormShow(this); });
    if (!shownBefore_) {
        // This has to come before the branches below: the small-screen one starts from pos(),
        // which is the place set here.
        move(help_layout::kFirstLeft, help_layout::kFirstTop); // later: where the user left it
        const QWidget* main = parentWidget();
        if (main && main->isFullScreen()) {
            move(ui::centredIn(main->geometry(), size())); // over the child's full screen
        } else if (scale_.factor() < 1) {
            // A screen too small for the windows as laid out: kept inside what the
            // panels leave free, with a frame like the main window's.
            const QMargins frame = main ? ui::frameMargins(*main) : QMargins();
            move(ui::keptInside(screen()->availableGeometry(), QRect(pos(), size().grownBy(frame))));
        }
        shownBefore_ = true;
        Memo1->setFocus();
    }
    exec();
}
