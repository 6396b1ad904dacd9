#include "add_page_command.h"

#include "app/qt_translations.h"
#include "import/importer.h"
#include "folders/program_folders.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <string_view>

bool wantsCommandLine(int argc, char** argv)
{
    // Only the program's own options: Qt's (-style, -session, -platform, …) and
    // anything else are the window's, as a desktop or a session manager passes them.
    static constexpr std::string_view kOwnOptions[] = {"--add-page", "--help", "-h", "--help-all", "--version", "-v"};
    for (int i = 1; i < argc; ++i)
        for (std::string_view option : kOwnOptions)
            if (argv[i] == option)
                return true;
    return false;
}

int runCommandLine(int argc, char** argv)
{
    // No window is made, so no display is needed: SVG text still finds its fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PIMBOLA_VERSION));
    // Before the parser: it takes the texts of its own options as they are added.
    const std::unique_ptr<QTranslator> qtTexts = qtTranslator();
    if (qtTexts)
        QCoreApplication::installTranslator(qtTexts.get());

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
    const QString program = QCoreApplication::applicationName();
    std::unique_ptr<importer::ImportJob> job;
    try {
        job = importer::startImport(files, folders.userPagesFolder(), folders.pageFolders());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), e.what());
        return 1;
    }
    // Each page is named as soon as it is in the folder.
    bool failed = false;
    for (importer::Outcome step; job->makeNextPage(step); step = {}) {
        for (const QString& page : step.written)
            std::printf("%s\n", qPrintable(page));
        std::fflush(stdout);
        for (const QString& failure : step.failures)
            std::fprintf(stderr, "%s: cannot import %s\n", qPrintable(program), qPrintable(failure));
        failed = failed || !step.failures.isEmpty();
    }
    return failed ? 1 : 0;
}
