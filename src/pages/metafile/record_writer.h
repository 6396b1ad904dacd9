/*
 * Appends fields in little-endian order to a growing byte vector. size() gives the offset where
 * the next field lands, and patch32 can later overwrite a value that was not yet known when its
 * place was written.
 */
#pragma once

#include "raster/endian.h"

#include <QByteArray>
#include <QColor>

#include <cstdint>
#include <vector>

namespace metafile {

// Little-endian bytes of one record or header.
class RecordWriter {
public:
    void u8(std::uint32_t v) { bytes_.push_back(std::uint8_t(v)); }
    void u16(std::uint32_t v) { raster::put16(bytes_, v); }
    void u32(std::uint32_t v) { raster::put32(bytes_, v); }
    void s16(int v) { u16(std::uint32_t(std::uint16_t(std::int16_t(v)))); }
    void s32(std::int32_t v) { u32(std::uint32_t(v)); }
    void f32(float v);
    void colour(const QColor& c) { u32(std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16)); }
    void bytes(const std::vector<std::uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    // Zero-fills up to the next multiple: 5 bytes padded to 4 become 8, while 8 stay 8.
    void pad(std::size_t multiple) { while (bytes_.size() % multiple) u8(0); }

    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& data() { return bytes_; }
    void patch32(std::size_t at, std::uint32_t v) { raster::store32(bytes_.data() + at, v); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace metafile
