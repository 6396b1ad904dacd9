#include "new_pages_folder.h"

#include "folders/native_names.h"
#include "messages/messages.h"
#include "raster/error.h"
#include "raster/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace importer {

namespace {

constexpr char kHiddenPrefix[] = ".pimbola-page-";

[[noreturn]] void fail(const msg::Text& message, const QString& path, int errorNumber)
{
    // Both texts go into one arg() call, so a path that holds "%2" is not filled in a second time.
    throw raster::Error(
        msg::text(message).arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errorNumber))).toStdString());
}

QByteArray hiddenName()
{
    return kHiddenPrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

QByteArray procPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// An unnamed file is given its name through its /proc link.
int linkUnnamed(int fd, int dirFd, const QByteArray& name)
{
    // Without AT_SYMLINK_FOLLOW the call would try to link the /proc entry itself, not the open
    // file it leads to.
    return ::linkat(AT_FDCWD, procPath(fd).constData(), dirFd, name.constData(), AT_SYMLINK_FOLLOW);
}

bool exists(int dirFd, const QByteArray& name)
{
    struct stat st;
    return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// False where the file system has no locks, or (LOCK_NB) another holds the lock.
bool lock(int fd, int operation)
{
    int result;
    while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

// The folder's lock: every import of this program that renames into the folder
// takes it, so that no two of them can both find the same name free.
class FolderLock {
public:
    explicit FolderLock(int dirFd) : fd_(lock(dirFd, LOCK_EX) ? dirFd : -1) {}
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_UN);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// Removes the hidden files that killed imports left: a living writer holds the lock
// of each of its hidden files. Opened for writing, as some network file systems lend
// exclusive locks only to writers; where there are no locks nothing is removed.
void removeAbandonedFiles(int dirFd)
{
    DIR* dir = ::fdopendir(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, kHiddenPrefix, sizeof kHiddenPrefix - 1) != 0)
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lock(fd, LOCK_EX | LOCK_NB))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

NewPagesFolder::PendingPage::PendingPage(PendingPage&& other) noexcept
    : dirFd_(other.dirFd_), fd_(std::exchange(other.fd_, -1)), lockFd_(std::exchange(other.lockFd_, -1)),
      hiddenName_(std::exchange(other.hiddenName_, QByteArray()))
{
}

NewPagesFolder::PendingPage::~PendingPage()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!hiddenName_.isEmpty())
        ::unlinkat(dirFd_, hiddenName_.constData(), 0);
    if (lockFd_ >= 0)
        ::close(lockFd_); // only now: a sweep never takes a file its writer still removes
}

NewPagesFolder::NewPagesFolder(const QString& path, QStringList otherPageFolders)
    : path_(QDir::cleanPath(path)), otherFolders_(std::move(otherPageFolders))
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(native_names::toPath(path_)), error);
    if (error)
        fail(msg::kCannotMakeFolder, path_, error.value());
    dirFd_ = ::open(native_names::toBytes(path_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0)
        fail(msg::kCannotWriteIntoFolder, path_, errno);
    try {
        removeAbandonedFiles(dirFd_);
        naming_ = probeNaming();
    } catch (...) {
        ::close(dirFd_);
        throw;
    }
}

NewPagesFolder::~NewPagesFolder()
{
    ::close(dirFd_);
}

NewPagesFolder::Naming NewPagesFolder::probeNaming() const
{
    // Unnamed files need the kernel's O_TMPFILE, a file system that has them, and
    // /proc to link them by.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            const QByteArray name = hiddenName();
            const bool linked = linkUnnamed(fd, dirFd_, name) == 0;
            ::close(fd);
            if (linked) {
                ::unlinkat(dirFd_, name.constData(), 0);
                return Naming::LinkUnnamed;
            }
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            fail(msg::kCannotWriteIntoFolder, path_, errno);
        }
    }
    PendingPage probe = newHiddenFile(); // also finds out whether the folder can be written
    const QByteArray other = hiddenName();
    if (::linkat(dirFd_, probe.hiddenName_.constData(), dirFd_, other.constData(), 0) == 0) {
        ::unlinkat(dirFd_, other.constData(), 0);
        return Naming::LinkHidden;
    }
    // FAT file systems have no links (EPERM). The kernel checks for a taken name
    // itself, before any file system sees the rename; a FUSE driver that has no
    // rename flags refuses them all (EINVAL).
    if (::renameat2(dirFd_, probe.hiddenName_.constData(), dirFd_, other.constData(), RENAME_NOREPLACE) == 0) {
        probe.hiddenName_ = other;
        return Naming::RenameNoReplace;
    }
    if (errno == EINVAL || errno == ENOSYS)
        return Naming::RenameChecked;
    fail(msg::kCannotWriteIntoFolder, path_, errno);
}

NewPagesFolder::PendingPage NewPagesFolder::newFile() const
{
    if (naming_ != Naming::LinkUnnamed)
        return newHiddenFile();
    const int fd = ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(msg::kCannotWriteIntoFolder, path_, errno);
    return PendingPage(dirFd_, fd, -1, QByteArray());
}

NewPagesFolder::PendingPage NewPagesFolder::newHiddenFile() const
{
    for (;;) {
        const QByteArray name = hiddenName();
        const int fd = ::openat(dirFd_, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            fail(msg::kCannotWriteIntoFolder, path_, errno);
        const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); // the lock outlives the writing
        if (lockFd < 0) {
            const int error = errno;
            ::close(fd);
            ::unlinkat(dirFd_, name.constData(), 0);
            fail(msg::kCannotWriteIntoFolder, path_, error);
        }
        PendingPage page(dirFd_, fd, lockFd, name);
        lock(lockFd, LOCK_EX);
        // A sweep that came between making the file and locking it has removed it.
        if (exists(dirFd_, name))
            return page;
        page.hiddenName_.clear();
    }
}

void NewPagesFolder::checkRoomFor(std::uint64_t bytes) const
{
    struct statvfs disk {};
    if (::fstatvfs(dirFd_, &disk) != 0)
        return; // nothing known: the writing itself says when the disk is full
    const std::uint64_t free = std::uint64_t(disk.f_bavail) * disk.f_frsize;
    const std::uint64_t margin = marginFor(std::uint64_t(disk.f_blocks) * disk.f_frsize);
    if (free < bytes || free - bytes < margin)
        throw NearlyFull(msg::text(msg::kDiskNearlyFull)
                             .arg(QDir::toNativeSeparators(path_), QString::number((margin + (1 << 20) - 1) >> 20))
                             .toStdString());
}

NewPagesFolder::PendingPage NewPagesFolder::write(const std::vector<std::uint8_t>& bytes) const
{
    checkRoomFor(bytes.size());
    PendingPage page = newFile();
    if (!raster::writeAll(page.fd_, bytes) || ::fsync(page.fd_) != 0)
        fail(msg::kCannotWriteIntoFolder, path_, errno);
    if (!page.hiddenName_.isEmpty()) {
        // A named file is closed before it is given its name: close() is where some
        // file systems report that the bytes did not arrive.
        const int fd = std::exchange(page.fd_, -1);
        if (::close(fd) != 0)
            fail(msg::kCannotWriteIntoFolder, path_, errno);
    }
    return page;
}

bool NewPagesFolder::takenElsewhere(const QString& name) const
{
    return std::any_of(otherFolders_.begin(), otherFolders_.end(),
                       [&](const QString& other) {
                           struct stat st;
                           return ::stat(native_names::toPath(QDir(other).filePath(name)).c_str(), &st) == 0;
                       });
}

int NewPagesFolder::giveName(PendingPage& page, const QByteArray& name) const
{
    const char* hidden = page.hiddenName_.constData();
    switch (naming_) {
    case Naming::LinkUnnamed:
        return linkUnnamed(page.fd_, dirFd_, name) == 0 ? 0 : errno;
    case Naming::LinkHidden: // the hidden name goes with the pending page
        return ::linkat(dirFd_, hidden, dirFd_, name.constData(), 0) == 0 ? 0 : errno;
    case Naming::RenameNoReplace:
        if (::renameat2(dirFd_, hidden, dirFd_, name.constData(), RENAME_NOREPLACE) != 0)
            return errno;
        break;
    case Naming::RenameChecked: {
        const std::lock_guard inThisProcess(checkedRenames_);
        const FolderLock inOthers(dirFd_);
        if (exists(dirFd_, name))
            return EEXIST;
        if (errno != ENOENT)
            return errno;
        if (::renameat(dirFd_, hidden, dirFd_, name.constData()) != 0)
            return errno;
        break;
    }
    }
    page.hiddenName_.clear();
    return 0;
}

QString NewPagesFolder::publish(PendingPage&& page, const QString& base) const
{
    PendingPage pending = std::move(page);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".bmp") : QStringLiteral("%1 %2.bmp").arg(base, QString::number(n));
        if (takenElsewhere(name))
            continue;
        const QByteArray encoded = native_names::toBytes(name);
        // Neither a link nor these renames replace: "exists" means the name is taken,
        // whatever holds it.
        const int error = giveName(pending, encoded);
        if (error == EEXIST)
            continue;
        const QString path = QDir(path_).filePath(name);
        if (error != 0)
            fail(msg::kCannotWritePage, path, error);
        if (pending.fd_ >= 0 && ::close(std::exchange(pending.fd_, -1)) != 0) {
            const int closeError = errno;
            ::unlinkat(dirFd_, encoded.constData(), 0); // the bytes may not all have arrived
            fail(msg::kCannotWritePage, path, closeError);
        }
        if (!raster::syncFolder(dirFd_))
            fail(msg::kCannotWritePage, path, errno);
        return path;
    }
}

} // namespace importer
