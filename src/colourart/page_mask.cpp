#include "page_mask.h"

#include "lineart/resample.h"

namespace colourart {

lineart::Plane pageMask(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow, int side)
{
    if (!argb || width <= 0 || height <= 0 || pixelsPerRow < std::size_t(width) || side <= 0)
        return {};
    return lineart::lineArt(lineart::inkBrightness(argb, width, height, pixelsPerRow), side);
}

} // namespace colourart
