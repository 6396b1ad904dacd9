#pragma once

#include "import/helper_protocol.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <exception>
#include <memory>

class QIODevice;

namespace importer {

// Pixel pictures that cannot be read at a smaller size (all but JPEG and PNG) are
// read whole; beyond this many bytes, decoded, they are refused as too large.
inline constexpr qsizetype kMaxDecodedBytes = qsizetype(512) << 20;

// Why a picture gave no page, with the numbers its reason names.
struct PictureError : std::exception {
    explicit PictureError(protocol::Reason r, std::uint32_t n1 = 0, std::uint32_t n2 = 0) : reason(r), first(n1), second(n2) {}
    const char* what() const noexcept override { return "the picture gave no page"; }
    protocol::Reason reason;
    std::uint32_t first, second;
};

// A picture file opened to make pages of, one page at a time: one page for a
// picture, one per page for a PDF.
class PictureFile {
public:
    // `file`: the picture's bytes, kept open as long as the picture; `suffix`: the
    // end of the file's name, the hint it gives of its kind. Raises PictureError when
    // the file is no picture that can be read.
    static std::unique_ptr<PictureFile> open(QIODevice& file, const QString& suffix);

    // Whether the file's first bytes are a PDF's.
    static bool isPdf(QIODevice& file);

    // Whether a file of this suffix is drawn with Qt's fonts (an SVG's text), which
    // need Qt's graphical application.
    static bool needsFonts(const QString& suffix);

    virtual ~PictureFile() = default;
    virtual int pageCount() const = 0;

    // Page `index` (from 0) at the size a page is made from: a vector picture drawn
    // with its longer side `side` pixels long, a pixel picture at its own size or
    // shrunk to that. Raises PictureError.
    virtual QImage page(int index, int side) = 0;
};

} // namespace importer
