#include "app/add_page_command.h"
#include "app/application.h"
#include "main/main_window.h"
#include "ui/font_config_ahead.h"

int main(int argc, char** argv)
{
    if (wantsCommandLine(argc, argv))
        return runCommandLine(argc, argv);
    ui::FontConfigAhead fonts; // beside the application's own start
    Application app(argc, argv);
    fonts.wait();
    TfmMain mainWindow(ProgramFolders::choose()); // portable or installed; runs FormCreate
    mainWindow.showCentred();
    app.exec();
    return 0;
}
