/*
 * Opens a picture's file once, in the constructor, and settles there whether it can be used:
 * afterwards either fd_ holds a regular file or refusal_ says why not. The later calls only report
 * that outcome or close the descriptor.
 */
#include "picture_opening.h"

#include "folders/native_names.h"

#include "messages/messages.h"
#include "pdf_signature.h"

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
    // Checked before the open as well, because merely opening a pipe or a device can already have
    // an effect on it.
    if (!S_ISREG(st.st_mode)) {
        refusal_ = refusalFor(st);
        return;
    }
    // Without waiting, and checked again once open: the name may have been given to
    // something else meanwhile.
    fd_.reset(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd_) {
        refusal_ = systemReason(errno);
        return;
    }
    if (::fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        refusal_ = refusalFor(st);
        fd_.reset();
        return;
    }
    char start[kPdfSignature.size()] = {};
    // Read at offset 0 without moving the file position, so whoever reads the descriptor next
    // still starts at the first byte. An empty file or a failed read leaves pdf_ false.
    const ssize_t read = ::pread(fd_.get(), start, sizeof start, 0);
    pdf_ = read > 0 && startsAsPdf(start, std::size_t(read));
}

void OpenedPicture::close()
{
    fd_.reset();
}

QString OpenedPicture::suffix() const
{
    return QFileInfo(path_).suffix();
}

} // namespace importer
