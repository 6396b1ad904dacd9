#include "app/add_page_command.h"
#include "app/application.h"
#include "main/main_window.h"
#include "ui/error_box.h"
#include "ui/font_config_ahead.h"

int main(int argc, char** argv)
{
    if (wantsCommandLine(argc, argv))
        return runCommandLine(argc, argv);
    ui::FontConfigAhead fonts; // beside the application's own start
    Application app(argc, argv);
    fonts.wait();
    TfmMain mainWindow(ProgramFolders::choose()); // portable or installed; runs FormCreate
    if (Application::wantsFullScreen(QCoreApplication::arguments()))
        mainWindow.showFullScreenForChild();
    else
        mainWindow.showCentred();
    // Files the desktop opens with the program become pages as dropped ones do, once
    // the window is up.
    if (const QStringList files = filesToOpen(QCoreApplication::arguments(), argc, argv); !files.isEmpty())
        QMetaObject::invokeMethod(
            &mainWindow, [&mainWindow, files] { ui::guarded([&] { mainWindow.FormDragDrop(files); }); },
            Qt::QueuedConnection);
    app.exec();
    return 0;
}
