#include "app/add_page_command.h"
#include "app/application.h"
#include "help/help_window.h"
#include "main/main_window.h"

int main(int argc, char** argv)
{
    if (wantsCommandLine(argc, argv))
        return runCommandLine(argc, argv);
    Application app(argc, argv);
    const ProgramFolders folders = ProgramFolders::choose(); // portable or installed
    TfmMain mainWindow(folders);                             // runs FormCreate
    TfmHelp helpWindow(folders, &mainWindow);                // hidden until asked for
    mainWindow.showCentred();
    app.exec();
    return 0;
}
