#pragma once

#include <QString>
#include <QStringList>

// The hidden list of page files: the names of the regular files of one folder, read
// once when first asked for, sorted by name as the user's locale sorts, letter case
// ignored. Hidden files (names starting with "."), sub-folders, devices, pipes,
// sockets and broken links are no entries.
class FileList {
public:
    // Points the list at a folder; the entries are read later, on first use.
    void setDirectory(const QString& folder);
    // The folder as the file system names it, without a trailing separator.
    QString directory() const { return directory_; }

    int count();
    QString item(int index);

private:
    void read();

    QString directory_;
    QStringList entries_;
    bool read_ = false;
};
