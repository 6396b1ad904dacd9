#include "assets.h"

#include "pages/bitmap_page.h"

#include "pictures.h"

#include <QImage>
#include <QPixmap>

namespace assets {

namespace {

constexpr raster::TColor kFrame = raster::rgb(1, 1, 1);

void putPixel(raster::Bitmap& bm, int x, int y, raster::TColor c)
{
    std::uint8_t* p = bm.row(y) + 3 * x;
    p[0] = raster::blueOf(c);
    p[1] = raster::greenOf(c);
    p[2] = raster::redOf(c);
}

// The compiled-in pixels as they are: QImage reads them in place, nothing is parsed.
QImage imageOf(const pictures::Picture& p)
{
    return QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, QImage::Format_ARGB32);
}

raster::Bitmap bitmapOf(const pictures::Picture& p)
{
    raster::Bitmap bm(p.width, p.height, raster::HeldFormat{}, raster::PixelStore::Init::Uninitialised);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.pixels[y * p.width + x];
            putPixel(bm, x, y, raster::rgb(std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)));
        }
    return bm;
}

const pictures::Picture& glyphPicture(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Prev: return pictures::glyph_prev;
    case Glyph::Next: return pictures::glyph_next;
    case Glyph::Save: return pictures::glyph_save;
    case Glyph::Help: return pictures::glyph_help;
    case Glyph::Exit: break;
    }
    return pictures::glyph_exit;
}

} // namespace

std::unique_ptr<pages::Page> swatchPicture(raster::TColor colour)
{
    raster::Bitmap bm(70, 70, raster::HeldFormat{}, raster::PixelStore::Init::Uninitialised);
    // The field fills columns 3 to 65 and rows 2 to 66; the rest is frame. Two rows are
    // drawn, the others copied from them.
    for (int x = 0; x < 70; ++x) {
        putPixel(bm, x, 0, kFrame);
        putPixel(bm, x, 2, x >= 3 && x <= 65 ? colour : kFrame);
    }
    const std::size_t rowBytes = 3 * 70;
    for (int y = 1; y < 70; ++y)
        if (y != 2)
            std::copy_n(bm.row(y >= 2 && y <= 66 ? 2 : 0), rowBytes, bm.row(y));
    return std::make_unique<pages::BitmapPage>(std::move(bm));
}

std::unique_ptr<pages::Page> brushPicture()
{
    return std::make_unique<pages::BitmapPage>(bitmapOf(pictures::brush));
}

QSize glyphSize(Glyph glyph)
{
    const pictures::Picture& p = glyphPicture(glyph);
    return {p.width / 2, p.height};
}

QIcon glyphIcon(Glyph glyph)
{
    // Olive, the glyphs' transparent colour, is drawn in as transparent pixels.
    const QPixmap pixmap = QPixmap::fromImage(imageOf(glyphPicture(glyph)));
    const int w = pixmap.width() / 2;
    QIcon icon;
    icon.addPixmap(pixmap.copy(0, 0, w, pixmap.height()), QIcon::Normal);
    icon.addPixmap(pixmap.copy(w, 0, w, pixmap.height()), QIcon::Disabled);
    return icon;
}

QIcon programIcon()
{
    QIcon icon;
    const QPixmap base = QPixmap::fromImage(imageOf(pictures::icon));
    icon.addPixmap(base);
    // Larger sizes for docks and task switchers, pixel-doubled so they stay crisp.
    for (int scale : {2, 4})
        icon.addPixmap(base.scaled(base.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return icon;
}

} // namespace assets
