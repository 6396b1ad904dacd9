/*
 * Turns a file name into a page. The extension picks a kind from a table, and loadPage() then
 * reads the file and builds the page class for that kind. Metafiles are the exception, as their
 * contents have the last word on the format. Failures found here are raised as raster::Error.
 */
#include "page.h"

#include "bitmap_page.h"
#include "byte_page.h"
#include "icon_decoder.h"
#include "jpeg_decoder.h"
#include "metafile/metafile_io.h"
#include "metafile_page.h"
#include "raster/bmp_codec.h"
#include "raster/byte_source.h"
#include "raster/error.h"
#include "raster/messages.h"

#include <algorithm>
#include <cctype>

namespace pages {

namespace {

struct KindByExtension {
    const char* extension;
    PageKind kind;
};

// Entries are lower case and without the dot, since pageKindFor() lowers the name's extension
// before comparing.
constexpr KindByExtension kKinds[] = {
    {"bmp", PageKind::Bitmap}, {"jpg", PageKind::Jpeg}, {"jpeg", PageKind::Jpeg},
    {"ico", PageKind::Icon},   {"wmf", PageKind::Metafile}, {"emf", PageKind::Metafile},
};

// The extension as written: the characters after the last dot of the file's name.
std::string extensionOf(const std::string& path)
{
    // The folder part is cut off first, so a dot in it does not count: "a.b/c" has no extension.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string lowered(std::string s)
{
    // Going through unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 127 may be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

raster::Bitmap& Page::bitmap()
{
    throw raster::Error(raster::msg::kNotABitmap);
}

// On false, kind is left as it was, so callers must test the result before using it.
bool pageKindFor(const std::string& fileName, PageKind& kind)
{
    const std::string ext = lowered(extensionOf(fileName));
    for (const KindByExtension& k : kKinds)
        if (ext == k.extension) {
            kind = k.kind;
            return true;
        }
    return false;
}

std::unique_ptr<Page> loadPage(const std::string& path)
{
    PageKind kind;
    // Checked before the file is opened, so an unknown extension is reported even for a missing
    // file, spelt as the user wrote it.
    if (!pageKindFor(path, kind))
        throw raster::Error(raster::msg::unknownExtension(extensionOf(path)));
    const raster::FileSource file(path);
    switch (kind) {
    case PageKind::Bitmap:
        return std::make_unique<BitmapPage>(raster::readBmp(file));
    case PageKind::Jpeg: {
        std::vector<std::uint8_t> bytes = file.readAll();
        // Decoding must come before the bytes are moved into the page.
        QImage image = decodeJpeg(bytes);
        return std::make_unique<BytePage>(kind, std::move(image), std::move(bytes));
    }
    case PageKind::Icon: {
        std::vector<std::uint8_t> bytes = file.readAll();
        QImage image = decodeIcon(bytes);
        return std::make_unique<BytePage>(kind, std::move(image), std::move(bytes));
    }
    case PageKind::Metafile:
        break;
    }
    // Either extension may hold either flavour: the bytes decide.
    std::vector<std::uint8_t> bytes = file.readAll();
    const std::optional<metafile::Flavour> flavour = metafile::flavourOf(bytes);
    if (!flavour)
        throw raster::Error(raster::msg::kMetafileInvalid);
    return std::make_unique<MetafilePage>(*flavour, std::move(bytes));
}

} // namespace pages
