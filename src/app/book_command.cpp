/*
 * Resolves the paper and every requested page before writing anything, so a bad name ends the run
 * with exit code 1 and no book begun. Pages come from one list built over the program's page
 * folders, either whole or looked up name by name. Complaints go to standard error, which leaves
 * standard output to the finished book's path.
 */
#include "book_command.h"

#include "controls/file_list.h"
#include "folders/native_names.h"
#include "folders/program_folders.h"
#include "paper/book.h"
#include "paper/paper_size.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <exception>
#include <sys/stat.h>

namespace {

constexpr const char* kUnknownPaper = "unknown paper \"%1\": a4 or letter";
constexpr const char* kNoSuchPage = "%1: no such page file, nor a page of that name in the page list";

void complain(const QString& message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
}

// A page asked for by name: its file, or the entry of the page list of that file
// name, or of that name less its extension; empty when there is none.
QString pageFile(const QString& page, FileList& list)
{
    // A regular file on disk wins over a list entry of the same name; a folder does not count and
    // falls through to the list.
    struct stat st;
    if (::stat(native_names::toPath(page).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return page;
    for (int i = 0; i < list.count(); ++i) {
        // Case is ignored and only the last extension dropped: "farm.cow" finds "Farm.Cow.png",
        // "farm" does not. The first match in list order wins.
        for (const QString& entry : {list.item(i), QFileInfo(list.path(i)).fileName()}) // as shown, as named
            if (entry.compare(page, Qt::CaseInsensitive) == 0
                || QFileInfo(entry).completeBaseName().compare(page, Qt::CaseInsensitive) == 0)
                return list.path(i);
    }
    return {};
}

} // namespace

int runBookCommand(const QString& bookFile, const QString& paperName, const QStringList& pages)
{
    QPageSize::PageSizeId paper = paper::systemPaper();
    // Null means no paper was asked for and keeps the system's; an empty, non-null name is still
    // looked up.
    if (!paperName.isNull() && !paper::paperNamed(paperName, paper)) {
        complain(QString::fromUtf8(kUnknownPaper).arg(paperName));
        return 1;
    }
    FileList list;
    list.setDirectories(ProgramFolders::choose().pageFolders());
    QStringList files;
    if (pages.isEmpty()) {
        for (int i = 0; i < list.count(); ++i)
            files << list.path(i);
    }
    for (const QString& page : pages) {
        const QString file = pageFile(page, list);
        if (file.isEmpty()) {
            complain(QString::fromUtf8(kNoSuchPage).arg(page));
            return 1;
        }
        files << file;
    }
    try {
        paper::writeBook(bookFile, files, paper);
    } catch (const std::exception& e) {
        complain(QString::fromUtf8(e.what()));
        return 1;
    }
    std::printf("%s\n", qPrintable(QFileInfo(bookFile).absoluteFilePath()));
    return 0;
}
