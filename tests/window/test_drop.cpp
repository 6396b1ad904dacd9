// Picture files dropped onto the main window become pages, shown at once.
#include "controls/file_list.h"
#include "controls/file_name_label.h"
#include "main/import_progress.h"
#include "raster/bmp_codec.h"
#include "support/import_helpers.h"
#include "support/line_drawing.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace window_testing;

namespace {

// Sends made-up drags and drops to a real main window, then checks the page files, the list, the
// name label and the page on screen. An import goes on while the event loop turns, so a test
// starts one with a drop and polls with qWaitFor; it counts as running while the window has an
// ImportProgress child. Tests that cancel an import, destroy the window or hold a modal window
// open act in the middle of it. Each test builds its own program folder and declares it before the
// program, so the folder outlives the window using it.
bool importing(TfmMain& w)
{
    return w.findChild<ImportProgress*>() != nullptr;
}

// A drop as the window system delivers one: the drag enters, then the drop. The
// pictures are made into pages while the window goes on.
void startDrop(TfmMain& w, const QStringList& paths)
{
    // Both events carry a pointer to this object, so it has to live until the last processEvents()
    // below has returned.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    const QPoint over = w.imgRuvaruzor->geometry().center();
    QDragEnterEvent enter(over, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    // A failed ASSERT leaves this helper but not the test that called it: the failure is recorded,
    // the drop is not sent, and the caller goes on.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(over, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    QApplication::processEvents(); // the import starts once the drop is over
}

// The same, until its pages are there.
void dropFiles(TfmMain& w, const QStringList& paths)
{
    startDrop(w, paths);
    // The condition is tested before any waiting, so an import that is already over costs no time.
    // The wait also turns the event loop, which lets the window take in the finished pages.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !importing(w); }, 120000));
}

// A PDF of that many pages, each the ring above.
QString ringBook(const testing_support::TempDir& dir, const std::string& name, int pages)
{
    const QString path = QString::fromStdString((dir.path() / name).string());
    // The page number is ignored, so all pages look alike. Radii of 150 and 120 around (250, 200)
    // span 100 to 400 across and 80 to 320 down, which keeps the ring closed inside the 500 x 400
    // page.
    EXPECT_TRUE(testing_support::writePdf(path, QSizeF(500, 400), pages, [](QPainter& p, int) {
        p.setPen(QPen(Qt::black, 4));
        p.drawEllipse(QPointF(250, 200), 150, 120);
    }));
    return path;
}

// Writes the support library's slow-to-draw SVG under the given name. The file closes as the
// function returns, so the caller gets a path whose contents are complete.
QString heavySvg(const testing_support::TempDir& dir, const std::string& name)
{
    const QString path = QString::fromStdString((dir.path() / name).string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing_support::heavySvg());
    return path;
}

// Names of the files in Images/, sorted so they can be compared with a list in order. Hidden and
// system files are included, so a leftover temporary file with a dot name would be counted too.
QStringList pagesIn(const ProgramFolder& folder)
{
    return QDir(folder.path() + QStringLiteral("Images")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(DropOnMainWindow, NewPagesJoinTheListInTheirPlacesAndTheFirstIsShownReadyToColour)
{
    ProgramFolder folder;
    folder.addPages({"a.bmp", "m.bmp", "z.bmp"});
    Program program(folder);
    TfmMain& w = *program.main;
    ASSERT_TRUE(w.acceptDrops());
    testing_support::TempDir elsewhere;

    // The first file dropped is not the first by name: kitten.png comes before bee.png here, which
    // tells "the first dropped is shown" apart from "the first in the list is shown".
    dropFiles(w, {ringPicture(elsewhere, "kitten.png"), ringPicture(elsewhere, "bee.png")});
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("kitten.bmp"));
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("Images/bee.bmp")));
    QStringList list;
    for (int i = 0; i < w.fileslist->count(); ++i)
        list << w.fileslist->item(i);
    EXPECT_EQ(list, (QStringList{QStringLiteral("a.bmp"), QStringLiteral("bee.bmp"), QStringLiteral("kitten.bmp"),
                                 QStringLiteral("m.bmp"), QStringLiteral("z.bmp")}));
    // Counted from 0 in the merged list: a, bee, kitten.
    EXPECT_EQ(w.PageIndex, 2);

    // The page fills the view's width, and a click in the ring's middle colours all of it.
    const QSize page = w.imgRuvaruzor->picture()->size();
    EXPECT_EQ(page, QSize(700, 560));
    // Page coordinates become view coordinates by adding the picture's origin; (350, 280) is half
    // of 700 x 560.
    const QPoint middle = w.imgRuvaruzor->pictureOrigin() + QPoint(350, 280);
    clickAt(w.imgCol2, {30, 30});
    // Read after the click on the swatch, so the test compares with whatever colour that swatch
    // gives and not with a fixed value.
    const raster::TColor red = w.PaintColor;
    clickAt(w.imgRuvaruzor, middle);
    EXPECT_EQ(pagePixel(w, middle.x(), middle.y()), red);
    EXPECT_EQ(pagePixel(w, middle.x() + 200, middle.y()), red) << "up to the outline, 210 page pixels out";
    EXPECT_NE(pagePixel(w, middle.x() + 230, middle.y()), red) << "not beyond it";

    // From index 2 the next page is index 3, m.bmp, so stepping on follows the merged list and not
    // the order of the drop.
    clickAt(w.btnNext, {20, 20});
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("m.bmp"));
}

TEST(DropOnMainWindow, ADropThatCannotBeUsedShowsTheReasonAndThePageStays)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    folder.addBytes("notes.txt", {'h', 'i', '\n'});
    Program program(folder);
    TfmMain& w = *program.main;
    // Kept as a pointer: the check below compares addresses, so putting another Page object in its
    // place would show even if it looked the same.
    const pages::Page* shown = w.imgRuvaruzor->picture();
    const QString notes = folder.path() + QStringLiteral("notes.txt");

    // A file that is no picture, and a drop whose files never arrived.
    const QStringList messages = messagesDuring([&] {
        dropFiles(w, {notes});
        dropFiles(w, {});
    });
    // Stops the test here unless there are exactly two messages, because both are indexed below.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(notes + QStringLiteral(": это не картинка, которую программа умеет читать"))) << messages[0].toStdString();
    // A recorded message ends with a bar and the number of the box's icon.
    EXPECT_TRUE(messages[0].endsWith(u'|' + QString::number(int(QMessageBox::Critical))));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("The drop holds no files"))) << messages[1].toStdString();
    EXPECT_EQ(w.imgRuvaruzor->picture(), shown);
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("a.bmp"));
    EXPECT_EQ(w.fileslist->count(), 1);
    EXPECT_EQ(QDir(folder.path() + QStringLiteral("Images")).entryList(QDir::Files).size(), 1);
}

TEST(DropOnMainWindow, ALongImportShowsItsProgressLeavesTheWindowFreeAndCanBeCancelled)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    testing_support::TempDir elsewhere;
    // Forty pages keep the import going long enough for the dialog to appear, a click to be tried
    // and the cancel to arrive before the last page.
    startDrop(w, {ringBook(elsewhere, "book.pdf", 40)});

    // After a moment a dialog counts the pages; it holds nothing else up.
    QProgressDialog* dialog = nullptr;
    // The condition stores the dialog it finds, so the pointer is set once the wait succeeds.
    // Visibility is asked for separately because the dialog can exist before it is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = w.findChild<QProgressDialog*>()) && dialog->isVisible(); }, 20000));
    EXPECT_FALSE(dialog->isModal());
    // The count reached by now depends on timing, so any number is accepted; the total has to be
    // 40.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Готовлю страницы: [0-9]+ из 40$")).match(dialog->labelText()).hasMatch())
        << dialog->labelText().toStdString();
    EXPECT_EQ(dialog->findChild<QPushButton*>()->text(), QStringLiteral("Отмена"));
    const raster::TColor before = w.PaintColor;
    clickAt(w.imgCol2, {30, 30});
    EXPECT_NE(w.PaintColor, before) << "the window answers a click while pages are made";
    // Without this, the click above could have been answered after the import had ended and would
    // prove nothing.
    EXPECT_TRUE(importing(w));

    // Cancelled once two pages are there: the pages made stay and the first is shown;
    // the one in progress leaves nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagesIn(folder).size() >= 3; }, 60000));
    // Three files are a.bmp and two new pages. The import must still be running here, or the
    // cancel would have nothing to stop.
    ASSERT_TRUE(importing(w));
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !importing(w); }, 60000));
    const QStringList pages = pagesIn(folder);
    EXPECT_GE(pages.size(), 3);
    // A full run would leave 41 files: a.bmp and the 40 pages.
    EXPECT_LT(pages.size(), 41) << "the import stopped";
    // Each page file on disk is listed, and the list names no page that was given up.
    EXPECT_EQ(w.fileslist->count(), pages.size());
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("book page 01.bmp"));
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        EXPECT_TRUE(page == u"a.bmp" || QRegularExpression(QStringLiteral("^book page [0-9]{2}\\.bmp$")).match(page).hasMatch());
        // Reading each file back shows that the cancel left no page half written under a proper
        // name.
        EXPECT_NO_THROW(raster::readBmpFile((folder.path() + QStringLiteral("Images/") + page).toStdString()));
    }
}

// Cancelled, or the window closed, while a helper draws a picture that takes it
// minutes in one call: the helper is ended at once, and what was made is shown.
TEST(DropOnMainWindow, ACancelOrClosingTheWindowEndsTheHelperAtOnce)
{
    ProgramFolder folder;
    folder.addPage("a.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    testing_support::TempDir elsewhere;
    // The quick picture goes first, so there is a finished page to keep when the slow one is
    // stopped.
    startDrop(w, {ringPicture(elsewhere, "kitten.png"), heavySvg(elsewhere, "tangle.svg")});

    QProgressDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = w.findChild<QProgressDialog*>()) && dialog->isVisible(); }, 20000));
    // Two files are a.bmp and kitten.bmp: the cancel has to come after the first picture is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagesIn(folder).size() == 2; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !testing_support::importHelpers().empty(); }, 20000));
    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    // Ten seconds is far less than the drawing needs, so the helper cannot pass this by simply
    // finishing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing_support::importHelpers().empty(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !importing(w); }, 10000));
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("kitten.bmp"));
    EXPECT_EQ(pagesIn(folder), (QStringList{QStringLiteral("a.bmp"), QStringLiteral("kitten.bmp")}));

    // Linux keeps one entry per thread of the process in this folder, so the distance from begin
    // to end is the number of threads.
    const auto threads = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {}); };
    // Taken after the first import has ended, so the count has no import thread in it.
    const auto threadsBefore = threads();
    startDrop(w, {heavySvg(elsewhere, "tangle again.svg")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !testing_support::importHelpers().empty(); }, 20000));
    EXPECT_GT(threads(), threadsBefore) << "the import runs on a thread of its own";
    // Destroys the window in the middle of the import. The reference w dangles from here on, so
    // the checks below use the process and the folder alone.
    program.main.reset();
    // Checked without a wait: the helpers must be gone by the time the destructor returns, and the
    // same holds for the thread below.
    EXPECT_TRUE(testing_support::importHelpers().empty()) << "closing the window ends its helpers before it is gone";
    EXPECT_EQ(threads(), threadsBefore) << "the import's thread has been joined, not left running";
    EXPECT_EQ(pagesIn(folder), (QStringList{QStringLiteral("a.bmp"), QStringLiteral("kitten.bmp")}));
}

// A child who goes on colouring while pages are made keeps the colouring: the new pages
// join the list, the window says so, and the page on screen stays.
TEST(DropOnMainWindow, ColouringDoneWhilePagesAreMadeStaysAndTheWindowSaysThePagesAreThere)
{
    ProgramFolder folder;
    folder.addPage("m.bmp");
    Program program(folder);
    TfmMain& w = *program.main;
    testing_support::TempDir elsewhere;
    clickAt(w.imgCol2, {30, 30});
    const raster::TColor red = w.PaintColor;
    const QPoint area = w.imgRuvaruzor->pictureOrigin() + QPoint(5, 5);
    clickAt(w.imgRuvaruzor, area);
    // The page has to carry colour before the drop, or nothing would be at stake when the new
    // pages arrive.
    ASSERT_EQ(pagePixel(w, area.x(), area.y()), red);

    const QStringList messages =
        messagesDuring([&] { dropFiles(w, {ringPicture(elsewhere, "bee.png"), ringPicture(elsewhere, "zebra.png")}); });
    // Two pictures give one message with the count, not a message for each.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Новые страницы готовы: 2."))) << messages[0].toStdString();
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("m.bmp"));
    EXPECT_EQ(pagePixel(w, area.x(), area.y()), red);
    EXPECT_EQ(w.fileslist->count(), 3);
    // The page on screen has moved from index 0 to 1, since the list is now bee, m, zebra.
    EXPECT_EQ(w.fileslist->item(w.PageIndex), QStringLiteral("m.bmp")) << "bee.bmp sorted in before it";
    // Next goes from index 1 to zebra.bmp. An index left at 0 would lead to m.bmp again, the page
    // already shown.
    clickAt(w.btnNext, {20, 20});
    EXPECT_EQ(w.lFileName->text(), QStringLiteral("zebra.bmp"));
}

// Pages made while the save dialog is open wait for it to close: the page saved is
// the one the dialog was opened for, and the new page is shown afterwards.
TEST(DropOnMainWindow, PagesMadeWhileTheSaveDialogIsOpenWaitForItToClose)
{
    ProgramFolder folder;
    folder.addPage("a.bmp", 40, 30);
    Program program(folder);
    TfmMain& w = *program.main;
    testing_support::TempDir elsewhere;
    const QString kitten = ringPicture(elsewhere, "kitten.png");
    QString shownWhileOpen;
    // The last argument runs while the save dialog is open, so the whole import starts and ends
    // inside the dialog's event loop.
    saveWith(w, QStringLiteral("kept.bmp"), nullptr, nullptr, [&] {
        startDrop(w, {kitten});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !importing(w); }, 60000));
        QCoreApplication::processEvents(); // what the import's end posted
        shownWhileOpen = w.lFileName->text();
    });

    EXPECT_EQ(shownWhileOpen, QStringLiteral("a.bmp"));
    // Nothing was coloured, so the saved bytes equal the page's own file. Had the new page slipped
    // in under the dialog, kept.bmp would hold the kitten instead.
    EXPECT_EQ(testing_support::readFile(folder / "Save/kept.bmp"), testing_support::readFile(folder / "Images/a.bmp"))
        << "the page the dialog was opened for";
    // Polled, since the new page may be shown some turns of the event loop after the dialog has
    // closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.lFileName->text() == QStringLiteral("kitten.bmp"); }, 5000));
}

// Pages made while any modal window is open wait until none is, whichever kind it
// is and whatever opened it: the page shown and the name under it stay together.
TEST(DropOnMainWindow, PagesMadeWhileAnyModalWindowIsOpenWaitForItToClose)
{
    struct Case {
        const char* kind;
        std::function<void(TfmMain&, ProgramFolder&)> open; // returns once the window has closed
        std::function<bool(QWidget*)> isIt;
    };
    const auto isBox = [](QWidget* m) { return qobject_cast<QMessageBox*>(m) != nullptr; };
    const Case cases[] = {
        {"the box for a listed page that has gone",
         [](TfmMain& w, ProgramFolder& folder) {
             // Removed after the program has listed it, so Next steps from a.bmp to a name whose
             // file is gone.
             std::filesystem::remove(folder / "Images/b.bmp");
             QTest::mouseClick(w.btnNext, Qt::LeftButton);
         },
         isBox},
        {"the error box for a page that cannot be read",
         [](TfmMain& w, ProgramFolder& folder) {
             // The name stays in the list but its bytes are plain text, so Next finds the file and
             // fails to read it.
             folder.addBytes("Images/b.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'a', 'g', 'e'});
             QTest::mouseClick(w.btnNext, Qt::LeftButton);
         },
         isBox},
        {"the save dialog", [](TfmMain& w, ProgramFolder&) { QTest::mouseClick(w.btnSave, Qt::LeftButton); },
         [](QWidget* m) { return qobject_cast<QFileDialog*>(m) != nullptr; }},
        {"the about window", [](TfmMain& w, ProgramFolder&) { QTest::mouseClick(w.btnHelp, Qt::LeftButton); },
         [](QWidget* m) { return qobject_cast<TfmHelp*>(m) != nullptr; }},
        {"the print dialog",
         [](TfmMain& w, ProgramFolder&) { QTest::keyClick(w.windowHandle(), Qt::Key_P, Qt::ControlModifier); },
         [](QWidget* m) { return qobject_cast<QPrintDialog*>(m) != nullptr; }},
    };
    testing_support::TempDir elsewhere;
    const QString kitten = ringPicture(elsewhere, "kitten.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh folder and program for each case, because some cases delete or spoil b.bmp and
        // each one adds a page.
        ProgramFolder folder;
        folder.addPage("a.bmp", 40, 30);
        folder.addPage("b.bmp", 40, 30);
        Program program(folder);
        TfmMain& w = *program.main;
        bool seen = false;
        QString nameWhileOpen, pageWhileOpen;
        QTimer whileOpen;
        // The call that opens the window blocks until it closes, so the test does its work from
        // this timer, which fires inside the modal window's own event loop.
        QObject::connect(&whileOpen, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // No modal window yet, or a different one: the next tick tries again.
            if (!modal || !c.isIt(modal))
                return;
            // Must come before the waits below. They turn the event loop, and a timer still
            // running would enter this function again and start another drop.
            whileOpen.stop();
            seen = true;
            const QString before = w.lFileName->text();
            startDrop(w, {kitten});
            EXPECT_TRUE(QTest::qWaitFor([&] { return !importing(w); }, 60000));
            QCoreApplication::processEvents(); // what the import's end posted
            nameWhileOpen = w.lFileName->text();
            EXPECT_EQ(nameWhileOpen, before) << "the name under the page changed while the window was open";
            // Closes the window without accepting it, which lets the blocked call that opened it
            // return.
            qobject_cast<QDialog*>(modal)->reject();
        });
        whileOpen.start(10);
        c.open(w, folder);
        // If the expected window never appeared, the checks inside the timer did not run, and the
        // case would otherwise pass without testing anything.
        ASSERT_TRUE(seen);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.lFileName->text() == QStringLiteral("kitten.bmp"); }, 5000))
            << w.lFileName->text().toStdString();
        EXPECT_EQ(w.fileslist->item(w.PageIndex), QStringLiteral("kitten.bmp")) << "the name is the page's";
        // Both pages the folder started with are 40 x 30, so another size can only be the dropped
        // picture.
        EXPECT_NE(w.imgRuvaruzor->picture()->size(), QSize(40, 30)) << "the page shown is the new one";
    }
}

} // namespace
