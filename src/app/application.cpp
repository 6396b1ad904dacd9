#include "application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QProxyStyle>

#include <exception>

namespace {

// Tool tips appear after the mouse has rested 500 ms on a control.
class ToolTipTiming : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QString withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new ToolTipTiming);
    setQuitOnLastWindowClosed(true);
}

QString Application::title()
{
    QString name = QFileInfo(applicationFilePath()).fileName();
    if (name.isEmpty() && !arguments().isEmpty())
        name = QFileInfo(arguments().first()).fileName();
    name = name.section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

void Application::showError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, title(), withFullStop(message), QMessageBox::Ok);
    box.exec();
}

void Application::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The last line of defence: our handlers are guarded where they are connected, so
    // nothing should arrive here.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
    return false;
}
