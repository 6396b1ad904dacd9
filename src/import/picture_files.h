#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <memory>

namespace importer {

// Pixel pictures that cannot be read at a smaller size (all but JPEG and PNG) are
// read whole; beyond this many bytes, decoded, they are refused as too large.
inline constexpr qsizetype kMaxDecodedBytes = qsizetype(512) << 20;

// A picture file opened to make pages of, one page at a time: one page for a
// picture, one per page for a PDF.
class PictureFile {
public:
    // Raises raster::Error with the reason when the file is no picture that can be
    // read. `cancelled` is looked at while a page is read or drawn.
    static std::unique_ptr<PictureFile> open(const QString& path, const std::atomic<bool>& cancelled);

    // How many pages the file holds, without reading them: a PDF's pages, else one
    // (also for a file that cannot be read: its failure is one step).
    static int countPages(const QString& path);

    virtual ~PictureFile() = default;
    virtual int pageCount() const = 0;

    // Page `index` (from 0) at the size a page is made from: a vector picture drawn
    // with its longer side `side` pixels long, a pixel picture at its own size or
    // shrunk to that. Raises raster::Error with the reason; null when cancelled.
    virtual QImage page(int index, int side) = 0;
};

} // namespace importer
