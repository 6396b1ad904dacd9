#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The hidden list of page files: the names of the regular files of one or more
// folders, read once when first asked for, sorted by name as the user's locale sorts,
// letter case ignored. A name in a later folder replaces the same name in an earlier
// one, so a user's own page can stand in for a shipped page. Hidden files (names
// starting with "."), sub-folders, devices, pipes, sockets and broken links are no
// entries; a missing folder adds nothing.
class FileList {
public:
    // Points the list at its folders; the entries are read later, on first use.
    void setDirectories(const QStringList& folders);
    void setDirectory(const QString& folder) { setDirectories({folder}); }

    int count();
    // The entry's file name as shown (a name that is not UTF-8 read as Windows-1251),
    // and its full path in the folder it came from (native_names.h keeps its bytes).
    QString item(int index);
    QString path(int index);
    // Adds a file just put into one of the folders, in its sorted place (replacing an
    // entry of the same name from an earlier folder); returns its index.
    int add(const QString& path);

private:
    struct Entry {
        QString name;
        int folder;
    };
    void read();

    QStringList directories_; // as the file system names them, without a trailing separator
    std::vector<Entry> entries_;
    bool read_ = false;
};
