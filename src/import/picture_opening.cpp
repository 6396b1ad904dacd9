#include "picture_opening.h"

#include "folders/native_names.h"

#include "messages.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace importer {

namespace {

QString refusalFor(const struct stat& st)
{
    return msg::text(S_ISDIR(st.st_mode) ? msg::kIsAFolder : msg::kNotAFile);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

OpenedPicture::OpenedPicture(const QString& path) : path_(path)
{
    const QByteArray name = native_names::toBytes(path); // the bytes of the name, whatever they are
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        refusal_ = systemReason(errno);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        refusal_ = refusalFor(st);
        return;
    }
    // Without waiting, and checked again once open: the name may have been given to
    // something else meanwhile.
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        refusal_ = systemReason(errno);
        return;
    }
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        refusal_ = refusalFor(st);
        ::close(std::exchange(fd_, -1));
        return;
    }
    char magic[4] = {};
    pdf_ = ::pread(fd_, magic, sizeof magic, 0) == sizeof magic && std::memcmp(magic, "%PDF", 4) == 0;
}

OpenedPicture::~OpenedPicture()
{
    close();
}

void OpenedPicture::close()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

OpenedPicture::OpenedPicture(OpenedPicture&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), refusal_(std::move(other.refusal_)),
      pdf_(other.pdf_)
{
}

QString OpenedPicture::suffix() const
{
    return QFileInfo(path_).suffix();
}

} // namespace importer
