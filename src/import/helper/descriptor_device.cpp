/*
 * Gives Qt's readers random access to a descriptor through a position of the device's own.
 */
#include "descriptor_device.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace importer {

DescriptorDevice::DescriptorDevice(int fd) : fd_(fd)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        size_ = st.st_size;
    // Unbuffered, so that pos() is the offset of the read being served.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 DescriptorDevice::readData(char* data, qint64 maxSize)
{
    for (;;) {
        const ssize_t n = ::pread(fd_, data, std::size_t(maxSize), pos());
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

} // namespace importer
