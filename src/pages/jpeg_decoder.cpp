#include "jpeg_decoder.h"

#include "raster/error.h"
#include "raster/messages.h"
#include "raster/size_limits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <memory>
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

// A libjpeg source that reads the page file a buffer at a time. Its callbacks run
// inside libjpeg, where no C++ exception may pass: a read that fails is libjpeg's
// own read error.
struct SourceReader {
    jpeg_source_mgr base;
    const raster::ByteSource* source;
    std::uint64_t offset;
    JOCTET buffer[64 * 1024];
};

// What libjpeg itself gives when a file ends early: a warning and an end marker, so
// that what was decoded is shown.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info)
{
    auto* reader = reinterpret_cast<SourceReader*>(info->src);
    const std::uint64_t left = reader->source->size() - reader->offset;
    const std::size_t n = std::size_t(std::min<std::uint64_t>(left, sizeof reader->buffer));
    if (n == 0 && reader->offset == 0)
        ERREXIT(info, JERR_INPUT_EMPTY); // as libjpeg's own file source says it
    if (n == 0) {
        WARNMS(info, JWRN_JPEG_EOF);
        reader->base.next_input_byte = kEndOfImage;
        reader->base.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    bool read = true;
    try {
        reader->source->read(reader->offset, reader->buffer, n);
    } catch (...) {
        read = false;
    }
    if (!read)
        ERREXIT(info, JERR_FILE_READ);
    reader->offset += n;
    reader->base.next_input_byte = reader->buffer;
    reader->base.bytes_in_buffer = n;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    auto* reader = reinterpret_cast<SourceReader*>(info->src);
    if (count <= 0)
        return;
    const auto inBuffer = static_cast<std::size_t>(reader->base.bytes_in_buffer);
    if (std::size_t(count) <= inBuffer) {
        reader->base.next_input_byte += count;
        reader->base.bytes_in_buffer -= std::size_t(count);
        return;
    }
    const std::uint64_t beyond = std::uint64_t(count) - inBuffer;
    reader->offset += std::min(beyond, reader->source->size() - reader->offset);
    reader->base.bytes_in_buffer = 0;
}

void readFrom(jpeg_decompress_struct& info, SourceReader& reader, const raster::ByteSource& source)
{
    reader.source = &source;
    reader.offset = 0;
    reader.base.init_source = initSource;
    reader.base.fill_input_buffer = fillInput;
    reader.base.skip_input_data = skipInput;
    reader.base.resync_to_restart = jpeg_resync_to_restart;
    reader.base.term_source = termSource;
    reader.base.bytes_in_buffer = 0;
    reader.base.next_input_byte = nullptr;
    info.src = &reader.base;
}

// Decodes with the source that `setSource` gives libjpeg.
template <typename SetSource>
QImage decode(SetSource setSource)
{
    jpeg_decompress_struct info {};
    ErrorManager errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    // Changed after setjmp and read after the jump: must be volatile.
    QImage* volatile image = nullptr;
    std::vector<JSAMPLE>* volatile cmykRow = nullptr;

    if (setjmp(errors.jump)) {
        const int code = errors.base.msg_code;
        jpeg_destroy_decompress(&info);
        delete image;
        delete cmykRow;
        throw raster::Error(raster::msg::jpegError(code));
    }
    jpeg_create_decompress(&info);
    setSource(info);
    jpeg_read_header(&info, TRUE);

    // libjpeg only warns about absurd sizes; a 65500-pixel side would ask for gigabytes.
    const long long w = info.image_width, h = info.image_height;
    if (w > raster::kMaxSide || h > raster::kMaxSide) {
        jpeg_destroy_decompress(&info);
        throw raster::Error(raster::msg::pictureTooLarge(w, h));
    }
    try {
        raster::checkPageMemory(w, h, 0); // the view's copy is the page's only pixels
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA; // BGRA bytes are QImage's ARGB32
    jpeg_start_decompress(&info);

    image = new QImage(int(info.output_width), int(info.output_height), QImage::Format_ARGB32);
    if (image->isNull()) {
        jpeg_destroy_decompress(&info);
        delete image;
        throw raster::Error(raster::msg::outOfMemory(info.output_width, info.output_height));
    }
    if (cmyk)
        cmykRow = new std::vector<JSAMPLE>(std::size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(int(info.output_scanline)));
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

} // namespace

QImage decodeJpeg(std::span<const std::uint8_t> bytes)
{
    return decode([&](jpeg_decompress_struct& info) {
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    });
}

QImage decodeJpeg(const raster::ByteSource& source)
{
    auto reader = std::make_unique<SourceReader>(); // its buffer is too large for the stack of a thread
    return decode([&](jpeg_decompress_struct& info) { readFrom(info, *reader, source); });
}

} // namespace pages
