#pragma once

namespace raster {

// The largest picture side we accept. A child's page is never near it; it keeps a
// hostile header from asking for gigabytes (16384 x 16384 x 32 bits is 1 GiB).
inline constexpr int kMaxSide = 16384;

} // namespace raster
