/*
 * Refuses a page whose held bytes and view copy together exceed the page limit.
 */
#include "size_limits.h"

#include "error.h"
#include "messages.h"

namespace raster {

void checkPageMemory(std::int64_t width, std::int64_t height, std::uint64_t heldBytes)
{
    const std::uint64_t view = std::uint64_t(width) * std::uint64_t(height) * kViewBytesPerPixel;
    // Subtracting avoids a sum that could wrap; the first test keeps the subtraction from going
    // below zero.
    if (heldBytes > kPageMemoryBytes || view > kPageMemoryBytes - heldBytes)
        throw Error(msg::pageNeedsTooMuchMemory(width, height, heldBytes + view));
}

} // namespace raster
