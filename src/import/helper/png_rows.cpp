#include "png_rows.h"

#include "picture_files.h"
#include "shrinking.h"

#include <QIODevice>

#include <csetjmp>
#include <memory>
#include <png.h>

namespace importer {

namespace {

struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;

    ~Reading() { png_destroy_read_struct(&png, &info, nullptr); }
};

void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readFromDevice(png_structp png, png_bytep data, png_size_t size)
{
    auto* file = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (file->read(reinterpret_cast<char*>(data), qint64(size)) != qint64(size))
        png_error(png, "cut short");
}

enum class Result { Read, Damaged, Interlaced };

// libpng reports errors by longjmp: nothing in this frame needs a destructor; the
// shrinker lives in the caller's.
Result readRows(Reading& r, QIODevice& file, QSize target, std::unique_ptr<RowShrinker>& shrinker)
{
    if (setjmp(png_jmpbuf(r.png)))
        return Result::Damaged;
    png_set_read_fn(r.png, &file, readFromDevice);
    png_read_info(r.png, r.info);
    if (png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE)
        return Result::Interlaced;
    const int type = png_get_color_type(r.png, r.info);
    const bool grey = !(type & PNG_COLOR_MASK_COLOR) && !(type & PNG_COLOR_MASK_ALPHA)
                      && !png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    png_set_expand(r.png); // palettes, fewer than 8 bits, transparency as alpha
    png_set_strip_16(r.png);
    if (!grey) {
        png_set_gray_to_rgb(r.png);
        png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(r.png, r.info);
    const QSize source(int(png_get_image_width(r.png, r.info)), int(png_get_image_height(r.png, r.info)));
    shrinker = std::make_unique<RowShrinker>(source, target, grey ? QImage::Format_Grayscale8 : QImage::Format_RGBA8888);
    for (int y = 0; y < source.height(); ++y) {
        png_read_row(r.png, shrinker->nextRow(), nullptr);
        shrinker->push();
    }
    return Result::Read;
}

} // namespace

QImage readPngShrunk(QIODevice& file, QSize target)
{
    Reading r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
    if (!r.png)
        throw std::bad_alloc();
    r.info = png_create_info_struct(r.png);
    if (!r.info)
        throw std::bad_alloc();
    std::unique_ptr<RowShrinker> shrinker;
    switch (readRows(r, file, target, shrinker)) {
    case Result::Read:
        return shrinker->result();
    case Result::Damaged:
        throw PictureError(protocol::Reason::Damaged);
    case Result::Interlaced:
        break;
    }
    return {};
}

} // namespace importer
