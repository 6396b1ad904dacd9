#pragma once

#include <cstdint>

namespace raster {

// The largest picture side we accept. A child's page is never near it; it keeps a
// hostile header from asking for gigabytes (16384 x 16384 x 32 bits is 1 GiB).
inline constexpr int kMaxSide = 16384;

// The memory one page's pixels may take: what the page holds plus the view's copy at
// 32 bits a pixel. A child's page takes a few MiB; this keeps any page file, and the
// book's sheet made of it, well under 1 GiB.
inline constexpr std::uint64_t kPageMemoryBytes = std::uint64_t(512) << 20;
inline constexpr std::uint64_t kViewBytesPerPixel = 4;

// Page files that are read into memory to be decoded (icons, metafiles), at most.
// Real ones are a few hundred KiB; their pictures are small, so more is no page.
inline constexpr std::uint64_t kMaxReadWholeBytes = std::uint64_t(32) << 20;

// Refuses, before anything is allocated, a page of width x height whose own pixels
// take heldBytes: "The picture needs more memory than a page may take ...".
void checkPageMemory(std::int64_t width, std::int64_t height, std::uint64_t heldBytes);

} // namespace raster
