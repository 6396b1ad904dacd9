#include "paper_size.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdint>
#include <langinfo.h>

namespace paper {

namespace {

constexpr const char* kSystemPaperFile = "/etc/papersize";

// The first word of a paper file; "#" starts a comment that runs to the line's end.
QString paperInFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString text = QString::fromLocal8Bit(file.readAll());
    text.remove(QRegularExpression(QStringLiteral("#[^\n]*")));
    return text.simplified().section(u' ', 0, 0);
}

// Whether the user's locale prints on US Letter, 216 x 279 mm, where the C library
// knows the locale's paper (glibc does).
bool localePaperIsLetter()
{
#ifdef _NL_PAPER_WIDTH
    // glibc answers these two with numbers in place of the string pointer.
    const auto number = [](nl_item item) { return int(reinterpret_cast<std::intptr_t>(nl_langinfo(item))); };
    return number(_NL_PAPER_WIDTH) == 216 && number(_NL_PAPER_HEIGHT) == 279;
#else
    return false;
#endif
}

} // namespace

bool paperNamed(const QString& name, QPageSize::PageSizeId& paper)
{
    if (name.compare(QStringLiteral("a4"), Qt::CaseInsensitive) == 0)
        paper = QPageSize::A4;
    else if (name.compare(QStringLiteral("letter"), Qt::CaseInsensitive) == 0)
        paper = QPageSize::Letter;
    else
        return false;
    return true;
}

QPageSize::PageSizeId systemPaper()
{
    const QString conf = qEnvironmentVariable("PAPERCONF");
    const QString named[] = {
        qEnvironmentVariable("PAPERSIZE").trimmed(),
        paperInFile(conf.isEmpty() ? QString::fromLatin1(kSystemPaperFile) : conf),
    };
    QPageSize::PageSizeId paper;
    for (const QString& name : named)
        if (paperNamed(name, paper))
            return paper;
    return localePaperIsLetter() ? QPageSize::Letter : QPageSize::A4;
}

} // namespace paper
