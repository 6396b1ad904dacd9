#include "app/add_page_command.h"
#include "app/application.h"
#include "main/main_window.h"

int main(int argc, char** argv)
{
    if (wantsCommandLine(argc, argv))
        return runCommandLine(argc, argv);
    Application app(argc, argv);
    TfmMain mainWindow(ProgramFolders::choose()); // portable or installed; runs FormCreate
    mainWindow.showCentred();
    app.exec();
    return 0;
}
