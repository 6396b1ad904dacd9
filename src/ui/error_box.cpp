#include "error_box.h"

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
    name = name.section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void showError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), withFullStop(message), QMessageBox::Ok);
    box.exec();
}

void showErrorLater(const QString& message)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [message] { showError(message); }, Qt::QueuedConnection);
}

QString currentExceptionText()
{
    try {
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
