#include "file_list.h"

#include "folders/native_names.h"
#include "pages/text_encoding.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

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

namespace {
QString shownName(const QString& name);
}

int FileList::count()
{
    read();
    return int(entries_.size());
}

QString FileList::item(int index)
{
    read();
    return index >= 0 && index < count() ? shownName(entries_[std::size_t(index)].name) : QString();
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

// A name that is not UTF-8 is shown as Windows-1251, the code page of the family
// archives that hold such names.
QString shownName(const QString& name)
{
    return native_names::hasForeignBytes(name) ? fromWindows1251(native_names::toBytes(name)) : name;
}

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
    const int order = collator.compare(shownName(a), shownName(b));
    return order != 0 ? order < 0 : native_names::toBytes(a) < native_names::toBytes(b);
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
        // Read as bytes: Qt leaves out the names that are not UTF-8.
        const QByteArray dirName = native_names::toBytes(directories_[folder]);
        DIR* dir = ::opendir(dirName.constData());
        if (!dir)
            continue;
        const int dirFd = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') // hidden, and the folder itself and its parent
                continue;
            struct stat st;
            // Files and links to them; no devices, pipes, sockets or broken links.
            if (::fstatat(dirFd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
            folderOf.insert(native_names::fromBytes(QByteArray(entry->d_name)), folder);
        }
        ::closedir(dir);
    }
    for (auto it = folderOf.cbegin(); it != folderOf.cend(); ++it)
        entries_.push_back({it.key(), it.value()});
    const QCollator collator = nameCollator();
    std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) { return before(collator, a.name, b.name); });
}
