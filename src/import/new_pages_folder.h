#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace importer {

// The folder new pages go into. A page is written whole under no name (an unnamed
// file of the folder; a hidden one where the file system has none) and only then
// linked to its name, which never replaces anything: a name is never taken by half a
// page, and an import killed midway leaves nothing in the page list.
class NewPagesFolder {
public:
    // A page written but not yet in the folder's list; dropped if never published.
    class PendingPage {
    public:
        PendingPage(PendingPage&& other) noexcept;
        PendingPage& operator=(PendingPage&&) = delete;
        ~PendingPage();

    private:
        friend class NewPagesFolder;
        PendingPage(int dirFd, int fd, QString hiddenName) : dirFd_(dirFd), fd_(fd), hiddenName_(std::move(hiddenName)) {}
        int dirFd_, fd_;
        QString hiddenName_; // empty for an unnamed file
    };

    // Makes the folder where it is missing. Raises raster::Error with the system's
    // reason when it cannot be made or written into.
    // otherPageFolders: folders whose pages a new one of the same name would hide.
    NewPagesFolder(const QString& path, QStringList otherPageFolders);
    ~NewPagesFolder();
    NewPagesFolder(const NewPagesFolder&) = delete;
    NewPagesFolder& operator=(const NewPagesFolder&) = delete;

    // Writes a page's bytes; raises raster::Error with the system's reason.
    PendingPage write(const std::vector<std::uint8_t>& bytes) const;

    // Gives the page the first name free here and in the other folders: base + ".bmp",
    // then "base 2.bmp", "base 3.bmp", … A name is taken by anything of that name
    // here, a dangling symbolic link included. Returns the page's path.
    QString publish(PendingPage&& page, const QString& base) const;

    const QString& path() const { return path_; }

private:
    PendingPage newFile() const;
    bool takenElsewhere(const QString& name) const;

    QString path_;
    QStringList otherFolders_;
    int dirFd_ = -1;
    mutable bool unnamedFiles_ = true; // whether the file system has unnamed files that can be linked
};

} // namespace importer
