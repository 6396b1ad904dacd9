#pragma once

#include "raster/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace importer {

// The folder new pages go into. A page is written whole under no name (an unnamed
// file of the folder; a hidden one where the file system has none) and only then
// given its name, which never replaces anything: a name is never taken by half a
// page. How the name is given depends on what the file system offers, best first:
// - a link to an unnamed file (ext4, XFS, Btrfs, tmpfs): an import killed midway
//   leaves nothing at all;
// - a link to a hidden file (network file systems);
// - a rename that the kernel refuses where the name is taken (FAT and exFAT
//   mounted by the kernel);
// - a rename where the name was found free, both done while holding the folder's
//   lock (FUSE drivers without rename flags, such as FUSE exFAT and FAT): only a
//   program other than this one, making the same name at that very moment, can lose
//   its file.
// A killed import leaves at most the hidden file of the page it was writing; the
// next import into the folder removes it (where the file system has locks).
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
        PendingPage(int dirFd, int fd, int lockFd, QByteArray hiddenName)
            : dirFd_(dirFd), fd_(fd), lockFd_(lockFd), hiddenName_(std::move(hiddenName))
        {
        }
        int dirFd_;
        int fd_;     // open for writing until the page is written (unnamed: until published)
        int lockFd_; // holds the hidden file's lock, which tells a sweep that its writer lives
        QByteArray hiddenName_; // empty for an unnamed file, and once renamed to its name
    };

    // Makes the folder where it is missing and removes what killed imports left there.
    // Raises raster::Error with the system's reason when it cannot be made or written into.
    // otherPageFolders: folders whose pages a new one of the same name would hide.
    NewPagesFolder(const QString& path, QStringList otherPageFolders);
    ~NewPagesFolder();
    NewPagesFolder(const NewPagesFolder&) = delete;
    NewPagesFolder& operator=(const NewPagesFolder&) = delete;

    // Raised by write() when the page would leave the folder's file system with less
    // than its margin free: the import is to stop there, not try the next page.
    class NearlyFull : public raster::Error {
    public:
        using raster::Error::Error;
    };
    // What an import leaves free on the disk at least: the desktop and its programs
    // need room to save what they are doing. A small disk (a USB stick of old) keeps
    // a share of its size instead.
    static constexpr std::uint64_t kMinFreeBytes = std::uint64_t(64) << 20;
    static constexpr std::uint64_t kMinFreeShareOfSize = 16; // 1/16 of the file system
    static std::uint64_t marginFor(std::uint64_t fileSystemBytes)
    {
        return std::min(kMinFreeBytes, fileSystemBytes / kMinFreeShareOfSize);
    }

    // Writes a page's bytes, flushed to the disk; raises raster::Error with the
    // system's reason, NearlyFull when there is no room for it.
    PendingPage write(const std::vector<std::uint8_t>& bytes) const;

    // Gives the page the first name free here and in the other folders: base + ".bmp",
    // then "base 2.bmp", "base 3.bmp", … A name is taken by anything of that name
    // here, a dangling symbolic link included, and in any case where the file system
    // ignores case. The folder is flushed once the name is given: a page reported is
    // there after a power cut. Returns the page's path.
    QString publish(PendingPage&& page, const QString& base) const;

    const QString& path() const { return path_; }

private:
    enum class Naming { LinkUnnamed, LinkHidden, RenameNoReplace, RenameChecked };

    Naming probeNaming() const;
    void checkRoomFor(std::uint64_t bytes) const;
    PendingPage newFile() const;
    PendingPage newHiddenFile() const;
    // Gives the pending page the name: 0, or the system's error (EEXIST: taken).
    int giveName(PendingPage& page, const QByteArray& name) const;
    bool takenElsewhere(const QString& name) const;

    QString path_;
    QStringList otherFolders_;
    int dirFd_ = -1;
    Naming naming_ = Naming::LinkUnnamed;
    mutable std::mutex checkedRenames_; // a check and its rename, one at a time in this process
};

} // namespace importer
