#pragma once

#include "page.h"

namespace pages {

class BitmapPage final : public Page {
public:
    // Raises "Not enough memory for the picture" when the view's copy cannot be had.
    explicit BitmapPage(raster::Bitmap bitmap);

    PageKind kind() const override { return PageKind::Bitmap; }
    QSize size() const override { return {bitmap_.width(), bitmap_.height()}; }
    const QImage& image() const override;
    raster::Bitmap& bitmap() override { return bitmap_; }
    void save(const std::string& path) const override;
    void pixelsChanged(const raster::Rect& area) override;

private:
    raster::Bitmap bitmap_;
    // The view's copy, filled when first asked for: a page loaded or stepped past is not
    // converted until it is drawn, and the program starts sooner.
    mutable QImage image_;
    mutable bool converted_ = false;
};

} // namespace pages
