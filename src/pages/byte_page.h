#pragma once

#include "page.h"
#include "raster/byte_source.h"

#include <memory>

namespace pages {

// A page that cannot be coloured and saves the bytes it was read from (JPEG, icon).
// It keeps its file open rather than a copy of it: a page file is never held whole.
class BytePage final : public Page {
public:
    BytePage(PageKind kind, QImage image, std::unique_ptr<const raster::ByteSource> bytes)
        : kind_(kind), image_(std::move(image)), bytes_(std::move(bytes)) {}

    PageKind kind() const override { return kind_; }
    QSize size() const override { return image_.size(); }
    const QImage& image() const override { return image_; }
    void save(const std::string& path) const override;

private:
    PageKind kind_;
    QImage image_;
    std::unique_ptr<const raster::ByteSource> bytes_;
};

} // namespace pages
