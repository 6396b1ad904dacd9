/*
 * Turns exceptions from event handlers into modal error boxes. The guard catches whatever a
 * handler throws, extracts its text while the exception is still current, and shows it at once;
 * the delayed variant queues the same box on the event loop.
 */
#include "error_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QMetaObject>

#include <exception>

namespace ui {

namespace {

// For exceptions that carry no text of their own.
constexpr const char* kUnknownError = "Unknown error";

} // namespace

QString applicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty() && !QCoreApplication::arguments().isEmpty())
        name = QFileInfo(QCoreApplication::arguments().first()).fileName();
    // For a file called "MyApp.bin.old" this keeps "MyApp", which the next line turns into
    // "Myapp".
    name = name.section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void shareOkIcon(QMessageBox& box)
{
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    if (!ok)
        return;
    // Never destroyed: it must outlive the application and its pixmap cache.
    static const QIcon* shared = nullptr;
    // The first box whose button has an icon supplies it for later boxes; until then, each call
    // tries again.
    if (!shared && !ok->icon().isNull())
        shared = new QIcon(ok->icon());
    if (shared)
        ok->setIcon(*shared);
}

void showError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), withFullStop(message), QMessageBox::Ok);
    shareOkIcon(box);
    box.exec();
}

void showErrorLater(const QString& message)
{
    // The lambda holds its own copy of the message, since the caller's string may be gone when the
    // event loop runs it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [message] { showError(message); }, Qt::QueuedConnection);
}

QString currentExceptionText()
{
    try {
        // Rethrows the current exception to sort it by type; with none being handled, this would
        // end the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString::fromLatin1(kUnknownError);
    }
}

void guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        showError(currentExceptionText());
    }
}

} // namespace ui
