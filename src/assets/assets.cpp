#include "assets.h"

#include "pages/bitmap_page.h"
#include "ui/transparent_pixmap.h"

#include <QImage>
#include <QPixmap>

#include "brush.xpm"
#include "glyph_exit.xpm"
#include "glyph_help.xpm"
#include "glyph_next.xpm"
#include "glyph_prev.xpm"
#include "glyph_save.xpm"
#include "icon.xpm"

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

raster::Bitmap fromImage(const QImage& image)
{
    raster::Bitmap bm(image.width(), image.height(), raster::HeldFormat{});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            putPixel(bm, x, y, raster::rgb(std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))));
        }
    return bm;
}

const char* const* glyphXpm(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Prev: return glyph_prev_xpm;
    case Glyph::Next: return glyph_next_xpm;
    case Glyph::Save: return glyph_save_xpm;
    case Glyph::Help: return glyph_help_xpm;
    case Glyph::Exit: break;
    }
    return glyph_exit_xpm;
}

} // namespace

std::unique_ptr<pages::Page> swatchPicture(raster::TColor colour)
{
    raster::Bitmap bm(70, 70, raster::HeldFormat{});
    // The field fills columns 3 to 65 and rows 2 to 66; the rest is frame.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x)
            putPixel(bm, x, y, (x >= 3 && x <= 65 && y >= 2 && y <= 66) ? colour : kFrame);
    return std::make_unique<pages::BitmapPage>(std::move(bm));
}

std::unique_ptr<pages::Page> brushPicture()
{
    return std::make_unique<pages::BitmapPage>(fromImage(QImage(brush_xpm)));
}

QSize glyphSize(Glyph glyph)
{
    const QImage image(glyphXpm(glyph));
    return {image.width() / 2, image.height()};
}

QIcon glyphIcon(Glyph glyph)
{
    const QImage image(glyphXpm(glyph));
    const QPixmap pixmap = ui::transparentByBottomLeft(image); // olive
    const int w = image.width() / 2;
    QIcon icon;
    icon.addPixmap(pixmap.copy(0, 0, w, image.height()), QIcon::Normal);
    icon.addPixmap(pixmap.copy(w, 0, w, image.height()), QIcon::Disabled);
    return icon;
}

QIcon programIcon()
{
    QIcon icon;
    const QPixmap base = QPixmap::fromImage(QImage(icon_xpm));
    icon.addPixmap(base);
    // Larger sizes for docks and task switchers, pixel-doubled so they stay crisp.
    for (int scale : {2, 4})
        icon.addPixmap(base.scaled(base.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return icon;
}

} // namespace assets
