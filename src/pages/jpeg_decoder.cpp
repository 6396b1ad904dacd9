/*
 * Decodes a JPEG with libjpeg one scanline at a time, straight into a 32-bit image or, for CMYK,
 * through a row buffer that is then converted. Fatal libjpeg errors jump to the setjmp in
 * decodeJpeg, which frees what was allocated and throws.
 */
#include "jpeg_decoder.h"

#include "raster/error.h"
#include "raster/messages.h"
#include "raster/size_limits.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace pages {

namespace {

struct ErrorManager {
    // Must stay the first member: libjpeg passes back a pointer to it, which onError casts to the
    // whole structure.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps out of the library.
[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr, int) {} // warnings: show what we got, print nothing

// Adobe CMYK as Photoshop writes it is stored inverted.
void cmykRowToArgb(const JSAMPLE* in, QRgb* out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k;
        }
        // At this point 255 means no ink. Adding 127 rounds the division: c = 200 and k = 128 give
        // 25727 / 255 = 100.
        out[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

} // namespace

QImage decodeJpeg(std::span<const std::uint8_t> bytes)
{
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    // Changed after setjmp and read after the jump: must be volatile.
    QImage* volatile image = nullptr;
    std::vector<JSAMPLE>* volatile cmykRow = nullptr;

    // Must be set before the first libjpeg call that can fail. The jump runs no destructors, so
    // the image and row are raw pointers freed here; either may still be null.
    if (setjmp(errors.jump)) {
        const int code = errors.base.msg_code;
        jpeg_destroy_decompress(&info);
        delete image;
        delete cmykRow;
        throw raster::Error(raster::msg::jpegError(code));
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);

    // libjpeg only warns about absurd sizes; a 65500-pixel side would ask for gigabytes.
    if (info.image_width > unsigned(raster::kMaxSide) || info.image_height > unsigned(raster::kMaxSide)) {
        const long long w = info.image_width, h = info.image_height;
        jpeg_destroy_decompress(&info);
        throw raster::Error(raster::msg::pictureTooLarge(w, h));
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA; // BGRA bytes are QImage's ARGB32
    jpeg_start_decompress(&info);

    image = new QImage(int(info.output_width), int(info.output_height), QImage::Format_ARGB32);
    // Qt returns a null image when it cannot allocate the pixels, and that is reported as a
    // picture too large.
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        delete image;
        throw raster::Error(raster::msg::pictureTooLarge(info.output_width, info.output_height));
    }
    if (cmyk)
        cmykRow = new std::vector<JSAMPLE>(std::size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(int(info.output_scanline)));
        // libjpeg writes into the image's own line unless the row still needs converting from
        // CMYK.
        JSAMPROW row = cmyk ? cmykRow->data() : reinterpret_cast<JSAMPROW>(line);
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            cmykRowToArgb(row, line, int(info.output_width), info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = std::move(*image);
    delete image;
    delete cmykRow;
    return result;
}

} // namespace pages
