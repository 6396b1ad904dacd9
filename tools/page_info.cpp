// Loads one page file as the program does and reports its kind, size and the peak
// memory the process used: page_info FILE
#include "pages/page.h"
#include "raster/error.h"

#include <QGuiApplication>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    std::string result;
    try {
        const auto page = pages::loadPage(argv[1]);
        result = std::to_string(page->size().width()) + "x" + std::to_string(page->size().height());
    } catch (const raster::Error& e) {
        result = std::string("refused: ") + e.what();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld KiB\t%s\n", usage.ru_maxrss, result.c_str());
    return 0;
}
