/*
 * Owns one raw block of bytes, obtained through a single allocation helper and released in the
 * destructor. Copies duplicate the bytes, while moves hand over the pointer and leave the source
 * null with size zero.
 */
#include "pixel_store.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace raster {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::uint8_t* allocate(std::size_t size)
{
    if (size == 0)
        return nullptr;
    void* p = nullptr;
    if (size >= kHugePage / 2) {
        // aligned_alloc is given a whole multiple of the alignment: a 3 MiB request becomes 4 MiB.
        // The store's size_ still holds the 3 MiB asked for.
        const std::size_t rounded = (size + kHugePage - 1) & ~(kHugePage - 1);
        p = std::aligned_alloc(kHugePage, rounded);
        if (p)
            ::madvise(p, rounded, MADV_HUGEPAGE); // a hint; without it the pages are small
    } else {
        p = std::malloc(size);
    }
    if (!p)
        throw std::bad_alloc();
    return static_cast<std::uint8_t*>(p);
}

} // namespace

PixelStore::PixelStore(std::size_t size, Init init) : bytes_(allocate(size)), size_(size)
{
    if (init == Init::Zeroed && size)
        std::memset(bytes_, 0, size);
}

PixelStore::PixelStore(const PixelStore& other) : bytes_(allocate(other.size_)), size_(other.size_)
{
    if (size_)
        std::memcpy(bytes_, other.bytes_, size_);
}

PixelStore::PixelStore(PixelStore&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

// The parameter is already a copy or a moved-from source's block, so a failed allocation leaves
// this object untouched. After the swap, its destructor frees the old block.
PixelStore& PixelStore::operator=(PixelStore other) noexcept
{
    std::swap(bytes_, other.bytes_);
    std::swap(size_, other.size_);
    return *this;
}

PixelStore::~PixelStore()
{
    std::free(bytes_);
}

} // namespace raster
