#include "app/application.h"
#include "help/help_window.h"
#include "main/main_window.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    TfmMain mainWindow;          // runs FormCreate
    TfmHelp helpWindow(mainWindow.programFolder(), &mainWindow); // hidden until asked for
    mainWindow.showCentred();
    app.exec();
    return 0;
}
