/*
 * Builds a temporary program folder, opens the main window on it and drives that window with
 * simulated mouse and keyboard input. The window is made from a folder's path, so pages have to be
 * added to the folder before it if they are to be there at start-up. Modal dialogs block the call
 * that opens them, so the helpers that answer one start a timer first and do their work from its
 * ticks, inside the dialog's own event loop. Results come back as message texts, folder paths or
 * pixels of the held page.
 */
#include "window_fixture.h"

#include "raster/bmp_codec.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCursor>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <gtest/gtest.h>

namespace window_testing {

ProgramFolder::ProgramFolder()
{
    for (const char* sub : {"Images", "Voices", "Save"})
        std::filesystem::create_directory(dir_ / sub);
    testing_support::writeFile(dir_ / "readme.txt", {'h', 'i'});
}

QString ProgramFolder::path() const
{
    return QString::fromStdString(dir_.path().string()) + u'/';
}

QString ringPicture(const testing_support::TempDir& dir, const std::string& name)
{
    QImage image(500, 400, QImage::Format_RGB32);
    image.fill(QColor(215, 215, 210));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 4));
    p.drawEllipse(QPointF(250, 200), 150, 120);
    // The painter must let go of the image before it is saved.
    p.end();
    const QString path = QString::fromStdString((dir.path() / name).string());
    EXPECT_TRUE(image.save(path));
    return path;
}

raster::Bitmap framedPage(int width, int height)
{
    raster::Bitmap page(width, height, raster::HeldFormat{});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // At 40 x 30 the cross lies on column 20 and row 15, leaving white columns 1-19 and
            // 21-38 and rows 1-14 and 16-28. A side shorter than 5 leaves no room for white on
            // both sides of the cross.
            const bool black = x == 0 || y == 0 || x == width - 1 || y == height - 1 || x == width / 2 || y == height / 2;
            std::fill_n(page.row(y) + 3 * x, 3, std::uint8_t(black ? 0 : 0xFF));
        }
    return page;
}

void ProgramFolder::addPage(const std::string& name, int width, int height)
{
    raster::writeBmpFile(framedPage(width, height), (dir_ / "Images" / name).string());
}

void ProgramFolder::addBytes(const std::string& relative, const testing_support::Bytes& bytes)
{
    testing_support::writeFile(dir_ / relative, bytes);
}

Program::Program(const ProgramFolder& folder)
    : Program(ProgramFolders::portable(folder.path()))
{
}

Program::Program(const ProgramFolders& folders)
{
    main = std::make_unique<TfmMain>(folders);
    main->showCentred();
    // Handles the events that showing the window has queued, so that a test starts with them done.
    QApplication::processEvents();
}

void clickAt(QWidget* widget, QPoint local, Qt::MouseButton button)
{
    QCursor::setPos(widget->mapToGlobal(local));
    QTest::mouseClick(widget, button, {}, local);
}

void doubleClickAt(QWidget* widget, QPoint local)
{
    // The sequence a real double click sends: press, release, double-click, release.
    QCursor::setPos(widget->mapToGlobal(local));
    QTest::mouseClick(widget, Qt::LeftButton, {}, local);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, local);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, local);
}

QStringList messagesDuring(const std::function<void()>& action)
{
    QStringList texts;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // One string per box, "title|text|icon number"; a warning ends in "|2".
            texts << box->windowTitle() + u'|' + box->text() + u'|' + QString::number(int(box->icon()));
            box->accept();
        }
    });
    closer.start(10);
    action();
    return texts;
}

QString saveWith(TfmMain& w, const QString& typed, QString* proposed, bool* completionOpen,
                 const std::function<void()>& whileOpen)
{
    QString folder;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before anything else, because whileOpen and the wait below can run the event
        // loop, and another tick would answer the same dialog twice.
        answer.stop();
        if (whileOpen)
            whileOpen();
        folder = dialog->directory().absolutePath();
        // Read before typing replaces it.
        if (proposed)
            *proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        if (typed.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name box key by key and confirmed with Enter, as a user does:
        // a name of a file there opens the completion list on the way.
        QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        name->clear();
        QTest::keyClicks(name, typed);
        if (completionOpen) // the folder is listed on a thread of its own: the list may come late
            *completionOpen = QTest::qWaitFor([&] {
                return name->completer() && name->completer()->popup() && name->completer()->popup()->isVisible();
            }, 3000);
        QTest::keyClick(name, Qt::Key_Return);
    });
    answer.start(10);
    // Returns only after the dialog has closed; if none opens, the folder returned is empty.
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    return folder;
}

raster::TColor pagePixel(TfmMain& w, int x, int y)
{
    pages::Page* page = w.imgRuvaruzor->picture();
    // The picture's top-left corner in the view becomes (0, 0). The window's scale is not applied,
    // and a page must be shown, since the picture is used unchecked.
    const QPoint p = QPoint(x, y) - w.imgRuvaruzor->pictureOrigin();
    return page->bitmap().pixel(p.x(), p.y());
}

} // namespace window_testing
