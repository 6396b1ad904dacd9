/*
 * Gives tests little-endian reads from byte vectors, whole-file reading and writing, and a
 * temporary folder that lives as long as its object.
 */
#pragma once

#include "raster/endian.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

// Nothing checks the range: the caller must make sure that at + 4 (or at + 2 below) does not pass
// the end.
inline std::uint32_t u32At(const Bytes& b, std::size_t at) { return raster::le32(b.data() + at); }
inline std::uint16_t u16At(const Bytes& b, std::size_t at) { return raster::le16(b.data() + at); }

inline Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh, empty folder for one test, removed with it.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp() replaces the six X characters in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "pimbola-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace testing_support
