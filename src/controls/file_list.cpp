#include "file_list.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

void FileList::setDirectories(const QStringList& folders)
{
    directories_.clear();
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        directories_.append(info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath()));
    }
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
    return index >= 0 && index < count() ? entries_[std::size_t(index)].name : QString();
}

QString FileList::path(int index)
{
    read();
    if (index < 0 || index >= count())
        return QString();
    const Entry& entry = entries_[std::size_t(index)];
    return directories_[entry.folder] + u'/' + entry.name;
}

void FileList::read()
{
    if (read_)
        return;
    read_ = true;
    QHash<QString, int> folderOf; // name -> the last folder that has it
    for (int folder = 0; folder < directories_.size(); ++folder) {
        // Files (and links to them) only; hidden names start with a dot.
        const QDir dir(directories_[folder]);
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort)) {
            if (info.fileName().startsWith(u'.'))
                continue;
            if (!info.isFile()) // devices, pipes, sockets, broken links
                continue;
            folderOf.insert(info.fileName(), folder);
        }
    }
    for (auto it = folderOf.cbegin(); it != folderOf.cend(); ++it)
        entries_.push_back({it.key(), it.value()});
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        const int order = collator.compare(a.name, b.name);
        return order != 0 ? order < 0 : a.name.toUtf8() < b.name.toUtf8(); // equal keys: byte order
    });
}
