#pragma once

#include "raster/endian.h"

#include <cstdint>
#include <span>

namespace metafile {

// A record's parameters that a reader may not run past: every read is checked against
// the record's own length. A read beyond it raises Damaged, which ends the drawing at
// that record.
struct Damaged {};

class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    bool has(std::size_t offset, std::size_t n) const { return offset <= bytes_.size() && n <= bytes_.size() - offset; }
    std::span<const std::uint8_t> span(std::size_t offset, std::size_t n) const
    {
        if (!has(offset, n))
            throw Damaged{};
        return bytes_.subspan(offset, n);
    }

    std::uint8_t u8(std::size_t at) const { return span(at, 1)[0]; }
    std::uint16_t u16(std::size_t at) const { return raster::le16(span(at, 2).data()); }
    std::int16_t s16(std::size_t at) const { return std::int16_t(u16(at)); }
    std::uint32_t u32(std::size_t at) const { return raster::le32(span(at, 4).data()); }
    std::int32_t s32(std::size_t at) const { return std::int32_t(u32(at)); }
    float f32(std::size_t at) const;

    // A count of items of itemBytes each, starting at offset, checked to fit.
    std::size_t count(std::size_t offset, std::uint64_t n, std::size_t itemBytes) const
    {
        if (!has(offset, 0) || n > (bytes_.size() - offset) / itemBytes)
            throw Damaged{};
        return std::size_t(n);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

} // namespace metafile
