#include "byte_source.h"

#include "error.h"
#include "messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace raster {

std::vector<std::uint8_t> ByteSource::readAll() const
{
    std::vector<std::uint8_t> bytes(size());
    read(0, bytes.data(), bytes.size());
    return bytes;
}

void MemorySource::read(std::uint64_t offset, void* dst, std::size_t n) const
{
    if (!has(offset, n))
        throw Error(msg::kStreamRead);
    if (n)
        std::memcpy(dst, bytes_.data() + offset, n);
}

namespace {

// Why a file cannot be read as one: 0 for a regular file.
int refusal(int statResult, const struct stat& st)
{
    if (statResult != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return S_ISREG(st.st_mode) ? 0 : EINVAL; // FIFOs, sockets, devices
}

} // namespace

FileSource::FileSource(const std::string& path)
{
    // Only regular files are opened, and never blocking: opening a FIFO waits for a
    // writer, which would hold the window for ever. Checked again on the open file,
    // since the name may have been replaced in between.
    struct stat st {};
    if (const int err = refusal(::stat(path.c_str(), &st), st))
        throw Error(msg::cannotOpen(path, err));
    fd_.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd_)
        throw Error(msg::cannotOpen(path, errno));
    if (const int err = refusal(::fstat(fd_.get(), &st), st))
        throw Error(msg::cannotOpen(path, err));
    size_ = std::uint64_t(st.st_size);
}

void FileSource::read(std::uint64_t offset, void* dst, std::size_t n) const
{
    if (!has(offset, n))
        throw Error(msg::kStreamRead);
    auto* out = static_cast<std::uint8_t*>(dst);
    while (n > 0) {
        const ssize_t got = ::pread(fd_.get(), out, n, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) // the file shrank under us, or the disk failed
            throw Error(msg::kStreamRead);
        out += got;
        offset += std::uint64_t(got);
        n -= std::size_t(got);
    }
}

} // namespace raster
