#include "add_page_command.h"

#include "app/qt_translations.h"
#include "book_command.h"
#include "folders/native_names.h"
#include "folders/program_folders.h"
#include "import/importer.h"
#include "messages/messages.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <string_view>

bool wantsCommandLine(int argc, char** argv)
{
    // Only the program's own options (a value may follow an "="): Qt's (-style,
    // -session, -platform, …) and anything else are the window's, as a desktop or a
    // session manager passes them.
    static constexpr std::string_view kOwnOptions[] = {"--add-page", "--most-pages", "--book", "--paper", "--help",
                                                       "-h", "--help-all", "--version", "-v"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        for (std::string_view option : kOwnOptions)
            if (argument == option || (argument.starts_with(option) && argument.substr(option.size()).starts_with('=')))
                return true;
    }
    return false;
}

QStringList filesToOpen(const QStringList& arguments, int argc, char** argv)
{
    // Qt's arguments are the system's, read as UTF-8, once Qt has taken its own.
    const bool given = argv && argc == arguments.size();
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(u'-'))
            continue; // an option Qt did not take: the window goes on without it
        const QUrl url(argument);
        const QString name = url.isLocalFile() ? native_names::fromLocalUrl(url)
            : given                            ? native_names::fromBytes(QByteArray(argv[i]))
                                               : argument;
        // Made absolute as a string: QFileInfo would read the name back as UTF-8.
        files << QDir::cleanPath(QDir::isAbsolutePath(name) ? name : QDir::currentPath() + u'/' + name);
    }
    return files;
}

namespace {

// Options whose value is the next argument when not given with "=".
constexpr std::string_view kOptionsWithValues[] = {"--book", "--paper", "--most-pages"};

// The FILE arguments as the system gave them: Qt reads arguments as UTF-8, and a name
// that is not (an old archive's) would name no file. Each of Qt's arguments is matched,
// in order, with the argument it was read from.
QStringList namesAsGiven(const QStringList& positional, int argc, char** argv)
{
    QStringList names;
    int i = 1;
    for (const QString& argument : positional) {
        QString name = argument;
        for (; i < argc; ++i) {
            const std::string_view raw = argv[i];
            if (std::find(std::begin(kOptionsWithValues), std::end(kOptionsWithValues), raw) != std::end(kOptionsWithValues)) {
                ++i; // its value
                continue;
            }
            if (QString::fromLocal8Bit(argv[i]) == argument) {
                name = native_names::fromBytes(QByteArray(argv[i++]));
                break;
            }
        }
        names << name;
    }
    return names;
}

} // namespace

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
    const QCommandLineOption mostPages(
        QStringLiteral("most-pages"),
        QStringLiteral("With --add-page: make at most N pages of each FILE, its first (default: %1).")
            .arg(importer::kMostPagesPerFile),
        QStringLiteral("N"));
    parser.addOption(mostPages);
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

    const QStringList files = namesAsGiven(parser.positionalArguments(), argc, argv);
    if (parser.isSet(book) && !parser.isSet(addPage))
        return runBookCommand(parser.value(book), parser.isSet(paperOption) ? parser.value(paperOption) : QString(),
                              files);
    bool countGiven = true;
    const int most = parser.isSet(mostPages) ? parser.value(mostPages).toInt(&countGiven) : importer::kMostPagesPerFile;
    if (!parser.isSet(addPage) || files.isEmpty() || parser.isSet(book) || parser.isSet(paperOption) || !countGiven
        || most < 1) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     !parser.isSet(addPage) && parser.isSet(mostPages) ? "--most-pages goes with --add-page"
                     : !countGiven || most < 1   ? "--most-pages needs a number of pages, 1 or more"
                     : parser.isSet(book)          ? "--add-page and --book cannot go together"
                     : parser.isSet(paperOption) ? "--paper goes with --book"
                     : parser.isSet(addPage)     ? "--add-page needs at least one FILE"
                                                 : "nothing to do; see --help");
        return 1;
    }
    const ProgramFolders folders = ProgramFolders::choose();
    const QString program = QCoreApplication::applicationName();
    std::unique_ptr<importer::ImportJob> job;
    try {
        job = importer::startImport(files, folders.userPagesFolder(), folders.pageFolders(), 0, {0, most});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(program), e.what());
        return 1;
    }
    // Each page is named as soon as it is in the folder.
    bool failed = false, pagesLeftOut = false;
    for (importer::Outcome step; job->makeNextPage(step); step = {}) {
        for (const QString& page : step.written)
            std::printf("%s\n", native_names::toBytes(page).constData());
        std::fflush(stdout);
        for (const QString& failure : step.failures)
            std::fprintf(stderr, "%s: cannot import %s\n", qPrintable(program), qPrintable(failure));
        for (const importer::PagesLeftOut& file : step.leftOut)
            std::fprintf(stderr, "%s: %s: %s\n", qPrintable(program), qPrintable(file.file),
                         qPrintable(msg::text(msg::kPagesLeftOut)
                                        .arg(QString::number(file.pages), QString::number(file.made))));
        failed = failed || !step.failures.isEmpty() || !step.leftOut.isEmpty();
        pagesLeftOut = pagesLeftOut || !step.leftOut.isEmpty();
    }
    if (pagesLeftOut)
        std::fprintf(stderr, "%s: to make more pages of a file, ask for them: %s --add-page --most-pages N FILE\n",
                     qPrintable(program), qPrintable(program));
    return failed ? 1 : 0;
}
