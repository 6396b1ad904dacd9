#include "add_page_command.h"

#include "app/qt_translations.h"
#include "book_command.h"
#include "import/importer.h"
#include "folders/program_folders.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <cstdio>
#include <string_view>

bool wantsCommandLine(int argc, char** argv)
{
    // Only the program's own options (a value may follow an "="): Qt's (-style,
    // -session, -platform, …) and anything else are the window's, as a desktop or a
    // session manager passes them.
    static constexpr std::string_view kOwnOptions[] = {"--add-page", "--book", "--paper", "--help",
                                                       "-h", "--help-all", "--version", "-v"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        for (std::string_view option : kOwnOptions)
            if (argument == option || (argument.starts_with(option) && argument.substr(option.size()).starts_with('=')))
                return true;
    }
    return false;
}

QStringList filesToOpen(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(u'-'))
            continue; // an option Qt did not take: the window goes on without it
        const QUrl url(argument);
        files << QFileInfo(url.isLocalFile() ? url.toLocalFile() : argument).absoluteFilePath();
    }
    return files;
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
    const QCommandLineOption book(
        QStringLiteral("book"),
        QStringLiteral("Write a colouring book to FILE.pdf, one page a sheet, uncoloured, and print its path: every "
                       "page in the page list, or each FILE given (a page file, or the name of a page in the list)."),
        QStringLiteral("FILE.pdf"));
    parser.addOption(book);
    const QCommandLineOption paperOption(
        QStringLiteral("paper"), QStringLiteral("The book's paper: a4 or letter (default: the system's paper)."),
        QStringLiteral("a4|letter"));
    parser.addOption(paperOption);
    parser.addOption(QCommandLineOption(
        QStringLiteral("full-screen"),
        QStringLiteral("Open the window on the whole screen for a child, made as large as the screen allows. Keys and "
                       "the window's close do not end it, nor does a click on Exit: hold Exit down for 2 seconds.")));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("With --add-page: a picture to add as a page. With --book: a page to "
                                                "put in the book. Without options: pictures to open as new pages "
                                                "in the window."),
                                 QStringLiteral("[FILE...]"));
    parser.process(app); // answers --help and --version, and refuses unknown options

    const QStringList files = parser.positionalArguments();
    if (parser.isSet(book) && !parser.isSet(addPage))
        return runBookCommand(parser.value(book), parser.isSet(paperOption) ? parser.value(paperOption) : QString(),
                              files);
    if (!parser.isSet(addPage) || files.isEmpty() || parser.isSet(book) || parser.isSet(paperOption)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     parser.isSet(book)          ? "--add-page and --book cannot go together"
                     : parser.isSet(paperOption) ? "--paper goes with --book"
                     : parser.isSet(addPage)     ? "--add-page needs at least one FILE"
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
