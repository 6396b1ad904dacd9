/*
 * Decodes a PNG with libpng and passes each row straight to a RowShrinker. readPngShrunk() owns
 * the file, the libpng structures and the shrinker, while readRows() makes the reading calls that
 * may jump out on an error. A null image sends PixelPicture on to Qt's reader, unless the import
 * was cancelled.
 */
#include "png_rows.h"

#include "messages.h"
#include "raster/error.h"
#include "shrinking.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>

namespace importer {

namespace {

// libpng keeps this object's address for onError(), so it must stay in place while png exists. The
// destructor also serves a half-made reading: png_destroy_read_struct() accepts null pointers.
struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    char error[160] = {};

    ~Reading()
    {
        png_destroy_read_struct(&png, &info, nullptr);
        if (file)
            std::fclose(file);
    }
};

void onError(png_structp png, png_const_charp text)
{
    // The text is copied before the jump, cut to 159 characters if longer; readRows() then returns
    // Damaged from its setjmp.
    auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(reading->error, sizeof reading->error, "%s", text);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

enum class Result { Read, Damaged, Interlaced, Cancelled };

// libpng reports errors by longjmp: nothing in this frame needs a destructor; the
// shrinker lives in the caller's.
Result readRows(Reading& r, QSize target, std::unique_ptr<RowShrinker>& shrinker, const std::atomic<bool>& cancelled)
{
    if (setjmp(png_jmpbuf(r.png)))
        return Result::Damaged;
    png_init_io(r.png, r.file);
    png_read_info(r.png, r.info);
    if (png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE)
        return Result::Interlaced;
    const int type = png_get_color_type(r.png, r.info);
    // A tRNS chunk rules grey out because png_set_expand() turns it into an alpha channel, which
    // Grayscale8 has no room for. Palette pictures carry the colour bit and go the RGBA way.
    const bool grey = !(type & PNG_COLOR_MASK_COLOR) && !(type & PNG_COLOR_MASK_ALPHA)
                      && !png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    // These steps leave exactly 1 byte a pixel for grey and 4 for the rest, as the shrinker's row
    // format expects: libpng writes into the band without knowing its size. The 0xFF alpha is
    // added only where there is none.
    png_set_expand(r.png); // palettes, fewer than 8 bits, transparency as alpha
    png_set_strip_16(r.png);
    if (!grey) {
        png_set_gray_to_rgb(r.png);
        png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    }
    // Must follow the settings above and come before the first row, as it puts them into effect.
    png_read_update_info(r.png, r.info);
    const QSize source(int(png_get_image_width(r.png, r.info)), int(png_get_image_height(r.png, r.info)));
    shrinker = std::make_unique<RowShrinker>(source, target, grey ? QImage::Format_Grayscale8 : QImage::Format_RGBA8888);
    for (int y = 0; y < source.height(); ++y) {
        if (cancelled.load(std::memory_order_relaxed))
            return Result::Cancelled;
        // nextRow() is asked again for each row, since push() moves the place on or back to the
        // band's start.
        png_read_row(r.png, shrinker->nextRow(), nullptr);
        shrinker->push();
    }
    return Result::Read;
}

} // namespace

QImage readPngShrunk(const QString& path, QSize target, const std::atomic<bool>& cancelled)
{
    Reading r;
    r.file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!r.file)
        return {};
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
    if (!r.png)
        throw std::bad_alloc();
    r.info = png_create_info_struct(r.png);
    if (!r.info)
        throw std::bad_alloc();
    std::unique_ptr<RowShrinker> shrinker;
    switch (readRows(r, target, shrinker, cancelled)) {
    case Result::Read:
        return shrinker->result();
    case Result::Damaged:
        throw raster::Error(msg::text(msg::kPngDamaged).arg(QString::fromUtf8(r.error)).toStdString());
    case Result::Interlaced:
    case Result::Cancelled:
        break;
    }
    return {};
}

} // namespace importer
