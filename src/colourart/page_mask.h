#pragma once

#include "lineart/line_art.h"

#include <cstddef>
#include <cstdint>

namespace colourart {

// The ink mask of the colouring page made from a picture of 0xAARRGGBB pixels (not
// premultiplied, laid over white paper), rows pixelsPerRow apart: 1 for black, 0 for
// white, at the picture's size fitted into side × side (lineart::fittedSize). The page
// is drawn from the picture's parts, each by its own rule (pictureParts): ink kept as
// it was drawn, areas of colour outlined.
//
// Depends on nothing but the pixels: callable on any thread, one picture at a time.
lineart::Plane pageMask(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow,
                        int side = lineart::kPageSide);

} // namespace colourart
