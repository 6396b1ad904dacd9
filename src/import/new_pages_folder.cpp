/*
 * Writes each page to a file without a page name, then hard-links it to the first free one. The
 * constructor opens the folder and tries out which kind of nameless file works there; write()
 * fills one and hands back a PendingPage, which publish() uses up. A PendingPage keeps only the
 * number of the folder's descriptor, so it must be gone before its NewPagesFolder is.
 */
#include "new_pages_folder.h"

#include "messages.h"
#include "raster/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace importer {

namespace {

[[noreturn]] void fail(const char* message, const QString& path, int errorNumber)
{
    // Both texts go into one arg() call, so a path that holds "%2" is not filled in a second time.
    throw raster::Error(
        msg::text(message).arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errorNumber))).toStdString());
}

QByteArray hiddenName()
{
    return ".pimbola-page-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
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

bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    // write() may take only a part: if it takes 60 of 100 bytes, the next round offers the 40 from
    // data + 60.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

// The source is left with -1 and an empty name, so its destructor neither closes nor deletes what
// has moved.
NewPagesFolder::PendingPage::PendingPage(PendingPage&& other) noexcept
    : dirFd_(other.dirFd_), fd_(std::exchange(other.fd_, -1)), hiddenName_(std::exchange(other.hiddenName_, QString()))
{
}

NewPagesFolder::PendingPage::~PendingPage()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Runs after a successful publish() too: the page's new name is a second link to the same file
    // and outlives the hidden one.
    if (!hiddenName_.isEmpty())
        ::unlinkat(dirFd_, QFile::encodeName(hiddenName_).constData(), 0);
}

NewPagesFolder::NewPagesFolder(const QString& path, QStringList otherPageFolders)
    : path_(QDir::cleanPath(path)), otherFolders_(std::move(otherPageFolders))
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path_).toStdString()), error);
    if (error)
        fail(msg::kCannotMakeFolder, path_, error.value());
    dirFd_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0)
        fail(msg::kCannotWriteIntoFolder, path_, errno);
    // Unnamed files need the kernel's O_TMPFILE, a file system that has them, and
    // /proc to link them by; where one is missing, pages are written under hidden names.
    unnamedFiles_ = ::access("/proc/self/fd", X_OK) == 0;
    // A constructor that throws gets no destructor call, so dirFd_ is closed by hand. The probe
    // lives inside the try block and is cleaned up before that, while the descriptor is still
    // open.
    try {
        PendingPage probe = newFile(); // also finds out whether the folder can be written
        if (unnamedFiles_) {
            const QByteArray name = hiddenName();
            // An unnamed file that opens may still refuse to be linked, so one is linked for trial
            // and the name removed.
            if (linkUnnamed(probe.fd_, dirFd_, name) == 0)
                ::unlinkat(dirFd_, name.constData(), 0);
            else
                unnamedFiles_ = false;
        }
    } catch (...) {
        ::close(dirFd_);
        throw;
    }
}

NewPagesFolder::~NewPagesFolder()
{
    ::close(dirFd_);
}

NewPagesFolder::PendingPage NewPagesFolder::newFile() const
{
    if (unnamedFiles_) {
        const int fd = ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0)
            return PendingPage(dirFd_, fd, QString());
        // These three are taken to mean that O_TMPFILE is not supported; a kernel that does not
        // know it sees a directory opened for writing (EISDIR). Other errors, such as a missing
        // permission, are real failures.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            fail(msg::kCannotWriteIntoFolder, path_, errno);
        unnamedFiles_ = false; // a file system without them
    }
    for (;;) {
        const QByteArray name = hiddenName();
        const int fd = ::openat(dirFd_, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0)
            return PendingPage(dirFd_, fd, QFile::decodeName(name));
        if (errno != EEXIST)
            fail(msg::kCannotWriteIntoFolder, path_, errno);
    }
}

NewPagesFolder::PendingPage NewPagesFolder::write(const std::vector<std::uint8_t>& bytes) const
{
    PendingPage page = newFile();
    if (!writeAll(page.fd_, bytes.data(), bytes.size()))
        fail(msg::kCannotWriteIntoFolder, path_, errno);
    if (!page.hiddenName_.isEmpty()) {
        // A named file is closed before it is linked: close() is where some file
        // systems report that the bytes did not arrive.
        const int fd = std::exchange(page.fd_, -1);
        // fd_ is already -1, so the destructor does not close the same number again when this
        // fails.
        if (::close(fd) != 0)
            fail(msg::kCannotWriteIntoFolder, path_, errno);
    }
    return page;
}

bool NewPagesFolder::takenElsewhere(const QString& name) const
{
    return std::any_of(otherFolders_.begin(), otherFolders_.end(),
                       [&](const QString& other) { return QFileInfo::exists(QDir(other).filePath(name)); });
}

// With "cat.bmp" in another folder and "cat 2.bmp" here, base "cat" is turned down at n = 1 by
// takenElsewhere(), at n = 2 by EEXIST, and the page becomes "cat 3.bmp".
QString NewPagesFolder::publish(PendingPage&& page, const QString& base) const
{
    PendingPage pending = std::move(page);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".bmp") : QStringLiteral("%1 %2.bmp").arg(base, QString::number(n));
        if (takenElsewhere(name))
            continue;
        const QByteArray encoded = QFile::encodeName(name);
        // link() never replaces: "exists" means the name is taken, whatever holds it.
        const int linked = pending.hiddenName_.isEmpty()
                               ? linkUnnamed(pending.fd_, dirFd_, encoded)
                               : ::linkat(dirFd_, QFile::encodeName(pending.hiddenName_).constData(), dirFd_,
                                          encoded.constData(), 0);
        if (linked != 0 && errno == EEXIST)
            continue;
        const QString path = QDir(path_).filePath(name);
        if (linked != 0)
            fail(msg::kCannotWritePage, path, errno);
        // Only an unnamed file is still open here. It needed its descriptor to be linked, so a
        // failing close() comes after the name exists and has to take it back; errno is kept first
        // because unlinkat() may change it.
        if (pending.fd_ >= 0 && ::close(std::exchange(pending.fd_, -1)) != 0) {
            const int error = errno;
            ::unlinkat(dirFd_, encoded.constData(), 0); // the bytes may not all have arrived
            fail(msg::kCannotWritePage, path, error);
        }
        return path;
    }
}

} // namespace importer
