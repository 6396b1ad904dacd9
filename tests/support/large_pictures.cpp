/*
 * Computes each row of a grey picture from its coordinates alone and hands it to libpng or
 * libjpeg, so the pixel memory held here is one row. Both writers run the same loop: drawRow fills
 * the buffer, the encoder takes it, the next row overwrites it. The result rests on fclose at the
 * end, since it flushes what is still buffered and can fail on a full disk.
 */
#include "large_pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace testing_support {

namespace {

// Row y of the picture.
void drawRow(std::vector<std::uint8_t>& row, int width, int height, int y)
{
    const long long side = std::min(width, height), line = std::max(2LL, side / 400);
    // Distances are scaled to the shorter side, so a plain circle test gives stretched rings: in a
    // 16000 × 8000 picture a pixel 4000 right of the centre gets dx = 2000.
    const long long margin = side / 20, dy = (y - height / 2) * side / height;
    const double across = double(side) / width;
    for (int x = 0; x < width; ++x) {
        const auto dx = static_cast<long long>((x - width / 2) * across);
        const long long d2 = dx * dx + dy * dy;
        bool ink = (x >= margin && x < width - margin && (std::llabs(y - margin) < line || std::llabs(y - (height - margin)) < line))
                   || (y >= margin && y < height - margin && (std::llabs(x - margin) < line || std::llabs(x - (width - margin)) < line));
        // With side 8000 the radii are 1000, 2000 and 3000, as 4000 is past the limit of 3600.
        // Comparing squares spares a root per pixel.
        for (long long r = side / 8; r < side / 2 - margin && !ink; r += side / 8)
            ink = d2 >= (r - line) * (r - line) && d2 < (r + line) * (r + line);
        row[std::size_t(x)] = ink ? 40 : 236;
    }
}

} // namespace

bool writeLargePng(const char* path, int width, int height)
{
    std::FILE* file = std::fopen(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The null tests come first because png_jmpbuf reads through png. A later libpng error jumps
    // back here and returns false.
    if (!file || !png || !info || setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        drawRow(row, width, height, y);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool writeLargeJpeg(const char* path, int side)
{
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(side);
    c.image_height = JDIMENSION(side);
    // jpeg_set_defaults chooses by the input colour space, so this is set before it.
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(side));
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (c.next_scanline < c.image_height) {
        drawRow(row, side, side, int(c.next_scanline));
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(file) == 0;
}

} // namespace testing_support
