#include "app/add_page_command.h"
#include "app/application.h"
#include "main/main_window.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    if (wantsCommandLine(argc, argv))
        return runCommandLine(argc, argv);
    // Pages and their display images are large and short-lived. glibc would raise its
    // mmap threshold after the first one is freed and carve the next from the heap,
    // which fragments and grows over a long session; a fixed threshold returns them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    Application app(argc, argv);
    TfmMain mainWindow(ProgramFolders::choose()); // portable or installed; runs FormCreate
    mainWindow.showCentred();
    app.exec();
    return 0;
}
