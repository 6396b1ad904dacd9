#pragma once

#include <QByteArray>
#include <QColor>

#include <cstdint>
#include <vector>

namespace metafile {

// Little-endian bytes of one record or header.
class RecordWriter {
public:
    void u8(std::uint32_t v) { bytes_.push_back(std::uint8_t(v)); }
    void u16(std::uint32_t v) { u8(v); u8(v >> 8); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    void s16(int v) { u16(std::uint32_t(std::uint16_t(std::int16_t(v)))); }
    void s32(std::int32_t v) { u32(std::uint32_t(v)); }
    void f32(float v);
    void colour(const QColor& c) { u32(std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16)); }
    void bytes(const std::vector<std::uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void pad(std::size_t multiple) { while (bytes_.size() % multiple) u8(0); }

    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& data() { return bytes_; }
    void patch32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    }
    void patch16(std::size_t at, std::uint32_t v)
    {
        bytes_[at] = std::uint8_t(v);
        bytes_[at + 1] = std::uint8_t(v >> 8);
    }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace metafile
