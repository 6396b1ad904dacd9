#pragma once

#include "raster/bitmap.h"
#include "raster/color.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <string>

namespace pages {

enum class PageKind { Bitmap, Jpeg, Icon, Metafile };

// A picture shown in the page view. Only bitmap pages can be coloured; the others are
// shown at their natural size and saved as they came.
class Page {
public:
    virtual ~Page() = default;
    virtual PageKind kind() const = 0;
    virtual QSize size() const = 0;

    // What the view draws, at the natural size; transparent where the page leaves its
    // background empty. Bitmap pages keep it in step with their colouring.
    virtual const QImage& image() const = 0;

    // The pixels to colour. Raises "Can only modify an image if it contains a bitmap"
    // for every other kind.
    virtual raster::Bitmap& bitmap();

    // Writes the page: a bitmap in its held format, other kinds as the bytes they
    // were read from (metafiles choose their flavour by the name).
    virtual void save(const std::string& path) const = 0;

    // Tells the page its pixels changed inside the rectangle.
    virtual void pixelsChanged(const raster::Rect&) {}
};

// Reads a page file, its kind chosen by the extension after the last dot of its name.
std::unique_ptr<Page> loadPage(const std::string& path);

// The page kind an extension names, letter case ignored; false when none does.
bool pageKindFor(const std::string& fileName, PageKind& kind);

} // namespace pages
