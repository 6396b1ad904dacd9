#pragma once

#include "metafile/drawing.h"
#include "metafile/metafile_io.h"
#include "page.h"

#include <cstdint>
#include <vector>

namespace pages {

// A clip-art page: a placeable Windows metafile or an enhanced metafile, drawn at its
// natural size. It cannot be coloured. Saved to a name ending in ".wmf" it is written
// as a placeable Windows metafile, to any other name as an enhanced metafile: in its
// own flavour as the bytes it came from, in the other converted from its drawing.
class MetafilePage final : public Page {
public:
    using Flavour = metafile::Flavour;
    MetafilePage(Flavour flavour, std::vector<std::uint8_t> bytes);

    PageKind kind() const override { return PageKind::Metafile; }
    QSize size() const override { return drawing_.size; }
    const QImage& image() const override { return image_; }
    void save(const std::string& path) const override;

    const metafile::Drawing& drawing() const { return drawing_; }

private:
    Flavour flavour_;
    std::vector<std::uint8_t> bytes_;
    metafile::Drawing drawing_;
    QImage image_;
};

} // namespace pages
