#include "page_mask.h"

#include "picture_parts.h"

namespace colourart {

lineart::Plane pageMask(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow, int side)
{
    return pictureParts(argb, width, height, pixelsPerRow, side).page;
}

} // namespace colourart
