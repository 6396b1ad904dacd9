#pragma once

#include "unique_fd.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace raster {

// Random access to a file's bytes. Decoders read headers, then read the pixel block
// straight into its final place, so a page is never held twice in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly n bytes at offset, or throws "Stream read error".
    virtual void read(std::uint64_t offset, void* dst, std::size_t n) const = 0;

    bool has(std::uint64_t offset, std::uint64_t n) const { return offset <= size() && n <= size() - offset; }
    std::vector<std::uint8_t> readAll() const;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    void read(std::uint64_t offset, void* dst, std::size_t n) const override;

private:
    std::span<const std::uint8_t> bytes_;
};

// An open file, read-only. Opening failures raise "Cannot open file ...".
class FileSource final : public ByteSource {
public:
    explicit FileSource(const std::string& path);

    std::uint64_t size() const override { return size_; }
    void read(std::uint64_t offset, void* dst, std::size_t n) const override;

private:
    UniqueFd fd_;
    std::uint64_t size_ = 0;
};

} // namespace raster
