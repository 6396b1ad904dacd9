/*
 * Merges the files of several folders into one sorted list of names, each tied to the index of its
 * folder. Changing the folders only empties the list; the first query or insertion scans the disk,
 * and later ones work from memory. Paths are put together on request from the folder index, so
 * entries are valid only alongside the folder list they were read from.
 */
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
        // Canonical, because add() looks a file's folder up by its canonical path; that form is
        // empty for a folder that doesn't exist, hence the cleaned absolute path.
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

namespace {

QCollator nameCollator()
{
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as characters: "page10" comes before "page2".
    collator.setNumericMode(false);
    return collator;
}

// Letter case ignored; equal keys fall back to the byte order of the names.
bool before(const QCollator& collator, const QString& a, const QString& b)
{
    const int order = collator.compare(a, b);
    // Without the tie-break, names differing only in case would land in the hash's arbitrary
    // order.
    return order != 0 ? order < 0 : a.toUtf8() < b.toUtf8();
}

} // namespace

int FileList::add(const QString& path)
{
    // Scanning first matters: a scan after the insertion would append the new file a second time.
    // The entry it may have found already is erased below.
    read();
    const QFileInfo info(path);
    const int folder = int(directories_.indexOf(info.dir().canonicalPath()));
    const QString name = info.fileName();
    std::erase_if(entries_, [&](const Entry& e) { return e.name == name; });
    const QCollator collator = nameCollator();
    const auto place = std::upper_bound(entries_.begin(), entries_.end(), name,
                                        [&](const QString& n, const Entry& e) { return before(collator, n, e.name); });
    const int index = int(place - entries_.begin());
    entries_.insert(place, {name, std::max(0, folder)});
    return index;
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
            // Overwrites the index stored by an earlier folder.
            folderOf.insert(info.fileName(), folder);
        }
    }
    for (auto it = folderOf.cbegin(); it != folderOf.cend(); ++it)
        entries_.push_back({it.key(), it.value()});
    const QCollator collator = nameCollator();
    std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) { return before(collator, a.name, b.name); });
}
