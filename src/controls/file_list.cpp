#include "file_list.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

void FileList::setDirectory(const QString& folder)
{
    const QFileInfo info(folder);
    directory_ = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    entries_.clear();
    read_ = false;
}

int FileList::count()
{
    read();
    return int(entries_.size());
}

QString FileList::item(int index)
{
    read();
    return entries_.value(index);
}

void FileList::read()
{
    if (read_)
        return;
    read_ = true;
    // Files (and links to them) only; hidden names start with a dot. A missing folder
    // lists nothing.
    const QDir dir(directory_);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (info.fileName().startsWith(u'.'))
            continue;
        if (!info.isFile()) // devices, pipes, sockets, broken links
            continue;
        entries_.append(info.fileName());
    }
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::sort(entries_.begin(), entries_.end(), [&](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a.toUtf8() < b.toUtf8(); // equal keys: byte order
    });
}
