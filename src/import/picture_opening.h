#pragma once

#include "raster/unique_fd.h"

#include <QString>

namespace importer {

// A file to make pages of, opened by the program for the helper to read. Only a
// regular file is opened, and without waiting: a pipe, a device or a socket named
// like a picture is refused before it is touched.
class OpenedPicture {
public:
    explicit OpenedPicture(const QString& path);

    const QString& path() const { return path_; }
    // The descriptor, or -1 with the reason it was refused.
    int fd() const { return fd_.get(); }
    const QString& refusal() const { return refusal_; }
    // Whether it starts as a PDF does: its pages are then counted before they are made.
    bool isPdf() const { return pdf_; }
    // The end of its name, the hint of its kind that the helper gets.
    QString suffix() const;
    // Closes the descriptor once no helper is to read it any more.
    void close();

private:
    QString path_;
    raster::UniqueFd fd_;
    QString refusal_;
    bool pdf_ = false;
};

} // namespace importer
