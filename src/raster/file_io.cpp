#include "file_io.h"

#include "error.h"
#include "messages.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace raster {

namespace {

namespace fs = std::filesystem;

bool diskFull(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}

// Where the bytes really go: a link is followed, so saving over it keeps the link.
std::string resolveTarget(const std::string& path)
{
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec)
            return resolved.string();
    }
    return path;
}

// The read-only attribute of other systems maps to "no write bit at all"; root would
// otherwise write through it.
void checkTargetWritable(const std::string& target, const std::string& shownPath)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return; // a new file
    if (S_ISDIR(st.st_mode))
        throw Error(msg::cannotCreate(shownPath, EISDIR));
    if (!S_ISREG(st.st_mode)) // a FIFO or a device is never replaced by a picture
        throw Error(msg::cannotCreate(shownPath, EINVAL));
    if ((st.st_mode & 0222) == 0)
        throw Error(msg::cannotCreate(shownPath, EACCES));
    // Never blocking, should the name have become a FIFO since.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw Error(msg::cannotCreate(shownPath, errno));
    ::close(fd);
}

struct TempFile {
    std::string path;
    int fd = -1;
    ~TempFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

void openTempBeside(const std::string& target, const std::string& shownPath, TempFile& temp)
{
    const fs::path t(target);
    const fs::path dir = t.has_parent_path() ? t.parent_path() : fs::path(".");
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", unsigned(rd()));
        std::string name = t.filename().string();
        name.insert(0, 1, '.').append(suffix);
        const std::string candidate = (dir / name).string();
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.path = candidate;
            temp.fd = fd;
            return;
        }
        if (errno != EEXIST) // no entry left for a new file is a full disk too
            throw Error(diskFull(errno) ? std::string(msg::kDiskFull) : msg::cannotCreate(shownPath, errno));
    }
    throw Error(msg::cannotCreate(shownPath, EEXIST));
}

} // namespace

namespace {

// What the user reads when writing failed part-way.
[[noreturn]] void writeFailed(int errorNumber)
{
    throw Error(diskFull(errorNumber) ? msg::kDiskFull : msg::kStreamWrite);
}

void replaceWith(const std::string& path, const std::function<bool(int)>& write)
{
    const std::string target = resolveTarget(path);
    checkTargetWritable(target, path);

    TempFile temp;
    openTempBeside(target, path, temp);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        ::fchmod(temp.fd, st.st_mode & 07777); // a replaced file keeps its permissions

    if (!write(temp.fd) || ::fsync(temp.fd) != 0)
        writeFailed(errno);
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0)
        writeFailed(errno);
    if (::rename(temp.path.c_str(), target.c_str()) != 0)
        throw Error(msg::cannotCreate(path, errno));
    temp.path.clear(); // renamed: nothing left to remove
    // The new name lives in the folder: without this a power cut can leave the old one.
    if (!syncFolderOf(target))
        writeFailed(errno);
}

} // namespace

void writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes)
{
    replaceWith(path, [&](int fd) { return writeAll(fd, bytes); });
}

void writeFileReplacing(const std::string& path, const ByteSource& bytes)
{
    constexpr std::uint64_t kChunk = std::uint64_t(1) << 20; // copied through a buffer this large
    std::vector<std::uint8_t> buffer(std::size_t(std::min(bytes.size(), kChunk)));
    replaceWith(path, [&](int fd) {
        for (std::uint64_t at = 0; at < bytes.size(); at += buffer.size()) {
            const std::size_t n = std::size_t(std::min<std::uint64_t>(buffer.size(), bytes.size() - at));
            bytes.read(at, buffer.data(), n);
            if (!writeAll(fd, {buffer.data(), n}))
                return false;
        }
        return true;
    });
}

bool syncFolder(int folderFd)
{
    // File systems that cannot flush a folder (some FUSE drivers) say EINVAL: their
    // names are as safe as they get.
    return ::fsync(folderFd) == 0 || errno == EINVAL || errno == EROFS;
}

bool syncFolderOf(const std::string& path)
{
    const fs::path p(path);
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = syncFolder(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes = bytes.subspan(std::size_t(n));
    }
    return true;
}

} // namespace raster
