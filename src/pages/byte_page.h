#pragma once

#include "page.h"

#include <cstdint>
#include <vector>

namespace pages {

// A page that cannot be coloured and saves the bytes it was read from (JPEG, icon).
class BytePage final : public Page {
public:
    BytePage(PageKind kind, QImage image, std::vector<std::uint8_t> bytes)
        : kind_(kind), image_(std::move(image)), bytes_(std::move(bytes)) {}

    PageKind kind() const override { return kind_; }
    QSize size() const override { return image_.size(); }
    const QImage& image() const override { return image_; }
    void save(const std::string& path) const override;

private:
    PageKind kind_;
    QImage image_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace pages
