#pragma once

#include <cstddef>
#include <cstdint>

namespace raster {

// The pixel block of a bitmap. Large blocks are asked for in huge pages: a page of
// many megabytes otherwise spends most of its load time in page faults.
class PixelStore {
public:
    enum class Init { Zeroed, Uninitialised };

    PixelStore() = default;
    explicit PixelStore(std::size_t size, Init init = Init::Zeroed);
    PixelStore(const PixelStore& other);
    PixelStore(PixelStore&& other) noexcept;
    PixelStore& operator=(PixelStore other) noexcept;
    ~PixelStore();

    std::uint8_t* data() { return bytes_; }
    const std::uint8_t* data() const { return bytes_; }
    std::size_t size() const { return size_; }
    std::uint8_t* begin() { return bytes_; }
    std::uint8_t* end() { return bytes_ + size_; }
    const std::uint8_t* begin() const { return bytes_; }
    const std::uint8_t* end() const { return bytes_ + size_; }
    std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
    std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }

private:
    std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace raster
