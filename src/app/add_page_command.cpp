#include "add_page_command.h"

#include "import/import_module.h"
#include "folders/program_folders.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

bool wantsCommandLine(int argc, char**)
{
    return argc > 1;
}

int runCommandLine(int argc, char** argv)
{
    // No window is made, so no display is needed: SVG text still finds its fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PIMBOLA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A colouring book for small children. Without options it opens its window."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption addPage(
        QStringLiteral("add-page"),
        QStringLiteral("Make a colouring page of each FILE (PNG, JPEG, BMP, GIF, WebP, TIFF, SVG; PDF: one page "
                       "per page) in the pages folder, and print the path of each new page."));
    parser.addOption(addPage);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A picture to add as a page."),
                                 QStringLiteral("[FILE...]"));
    parser.process(app); // answers --help and --version, and refuses unknown options

    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(addPage) || files.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     parser.isSet(addPage) ? "--add-page needs at least one FILE"
                                           : "nothing to do; see --help");
        return 1;
    }
    const ProgramFolders folders = ProgramFolders::choose();
    importer::Outcome outcome;
    try {
        outcome = importer::importThroughModule(files, folders.userPagesFolder(), folders.pageFolders());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), e.what());
        return 1;
    }
    for (const QString& page : outcome.written)
        std::printf("%s\n", qPrintable(page));
    for (const QString& failure : outcome.failures)
        std::fprintf(stderr, "%s: cannot import %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(failure));
    return outcome.failures.isEmpty() ? 0 : 1;
}
