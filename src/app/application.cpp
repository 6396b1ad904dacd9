#include "application.h"

#include "qt_translations.h"
#include "ui/error_box.h"

#include <QProxyStyle>

namespace {

// Tool tips appear after the mouse has rested 500 ms on a control.
class ToolTipTiming : public QProxyStyle {
    Q_OBJECT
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

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new ToolTipTiming);
    setQuitOnLastWindowClosed(true);
    if ((qtTexts_ = qtTranslator()))
        installTranslator(qtTexts_.get());
}

bool Application::wantsFullScreen(const QStringList& arguments)
{
    return arguments.mid(1).contains(QLatin1String(kFullScreenOption));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The last line of defence: our handlers are guarded where they are connected, so
    // nothing should arrive here. Whatever does is shown after the delivery, never in
    // the middle of a paint.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ui::showErrorLater(ui::currentExceptionText());
    }
    return false;
}

#include "application.moc"
