/*
 * Turns a path into a page: the extension picks the kind, and the kind picks the decoder. One
 * extension table serves both the public lookup and loading. Errors from opening or decoding a
 * file pass through loadPage unchanged, except a failed allocation, which becomes a raster::Error
 * like the rest.
 */
#include "page.h"

#include "bitmap_page.h"
#include "byte_page.h"
#include "icon_decoder.h"
#include "jpeg_decoder.h"
#include "metafile/metafile_io.h"
#include "metafile_page.h"
#include "raster/ascii.h"
#include "raster/bmp_codec.h"
#include "raster/byte_source.h"
#include "raster/error.h"
#include "raster/messages.h"
#include "raster/size_limits.h"

#include <algorithm>
#include <new>

namespace pages {

namespace {

struct KindByExtension {
    const char* extension;
    PageKind kind;
};

// Extensions here must be lower case and without the dot, because pageKindFor lowers the name's
// extension before comparing.
constexpr KindByExtension kKinds[] = {
    {"bmp", PageKind::Bitmap}, {"jpg", PageKind::Jpeg}, {"jpeg", PageKind::Jpeg},
    {"ico", PageKind::Icon},   {"wmf", PageKind::Metafile}, {"emf", PageKind::Metafile},
};

// The extension as written: the characters after the last dot of the file's name.
std::string extensionOf(const std::string& path)
{
    // Folders are cut off first, so a dot in one is not taken for the extension: "a.bmp/page" has
    // none.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // Without a dot, or with nothing after it, the result is empty and matches no kind; ".bmp"
    // gives "bmp".
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace

raster::Bitmap& Page::bitmap()
{
    throw raster::Error(raster::msg::kNotABitmap);
}

// On false, kind is left as the caller had it.
bool pageKindFor(const std::string& fileName, PageKind& kind)
{
    const std::string ext = raster::asciiLower(extensionOf(fileName));
    for (const KindByExtension& k : kKinds)
        if (ext == k.extension) {
            kind = k.kind;
            return true;
        }
    return false;
}

namespace {

// Icons and metafiles are decoded from memory: only files of a plausible size are read.
std::vector<std::uint8_t> readWhole(const raster::FileSource& file)
{
    // The size is checked before reading, so an oversized file costs no memory.
    if (file.size() > raster::kMaxReadWholeBytes)
        throw raster::Error(raster::msg::fileTooLarge(file.size(), raster::kMaxReadWholeBytes));
    return file.readAll();
}

std::unique_ptr<Page> readPage(const std::string& path, PageKind kind)
{
    // Held by pointer because JPEG and icon pages take the open source over; for the other kinds
    // it is closed on return.
    auto file = std::make_unique<const raster::FileSource>(path);
    switch (kind) {
    case PageKind::Bitmap:
        return std::make_unique<BitmapPage>(raster::readBmp(*file));
    case PageKind::Jpeg: {
        // Decoding must come before the move below, since the decoder reads through the source
        // that the page then owns.
        QImage image = decodeJpeg(*file);
        return std::make_unique<BytePage>(kind, std::move(image), std::move(file));
    }
    case PageKind::Icon: {
        QImage image = decodeIcon(readWhole(*file));
        return std::make_unique<BytePage>(kind, std::move(image), std::move(file));
    }
    case PageKind::Metafile:
        break;
    }
    // Either extension may hold either flavour: the bytes decide.
    std::vector<std::uint8_t> bytes = readWhole(*file);
    const std::optional<metafile::Flavour> flavour = metafile::flavourOf(bytes);
    // Bytes of neither flavour are refused here; the extension is not used as a fallback.
    if (!flavour)
        throw raster::Error(raster::msg::kMetafileInvalid);
    return std::make_unique<MetafilePage>(*flavour, std::move(bytes));
}

} // namespace

std::unique_ptr<Page> loadPage(const std::string& path)
{
    // Not initialised: it has a value only once pageKindFor returns true, and the other outcome
    // throws.
    PageKind kind;
    if (!pageKindFor(path, kind))
        throw raster::Error(raster::msg::unknownExtension(extensionOf(path)));
    // Covers the whole read, so running out of memory in any decoder or page constructor is
    // reported the same way.
    try {
        return readPage(path, kind);
    } catch (const std::bad_alloc&) { // within the budget, but the memory is not there
        throw raster::Error(raster::msg::kNotEnoughMemory);
    }
}

} // namespace pages
