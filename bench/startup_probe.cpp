// Start-up probes: each starts, shows its window and quits as soon as the window has
// painted, so that timing the whole process compares start-up to first paint.
//   startup_pimbola: the program itself, quitting after its page view has painted
//   startup_minimal: a Qt Widgets program with one empty window of the same size
#include <QApplication>
#include <QTimer>
#include <QWidget>

#ifdef PIMBOLA_PROBE
#include "app/application.h"
#include "controls/picture_control.h"
#include "main/main_window.h"
#include "ui/font_config_ahead.h"
#endif

namespace {

class QuitAfterPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QuitAfterPaint quitter;
#ifdef PIMBOLA_PROBE
    ui::FontConfigAhead fonts; // as the program does
    Application app(argc, argv);
    fonts.wait();
    TfmMain window(ProgramFolders::choose());
    window.imgRuvaruzor->installEventFilter(&quitter);
    window.showCentred();
#else
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(966, 806);
    window.installEventFilter(&quitter);
    window.show();
#endif
    return app.exec();
}
