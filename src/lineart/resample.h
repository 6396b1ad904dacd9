#pragma once

#include "plane.h"

namespace lineart {

// Brightness of 0xAARRGGBB pixels (not premultiplied) laid over white paper. The
// brightest channel counts, so saturated colours read as paper and only dark lines
// as ink. Cost: one pass over the pixels.
Plane inkBrightness(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow);

// Resizes a grey picture: area averaging where it shrinks (which also averages noise
// away), linear interpolation where it grows. Separable, two passes.
Plane resample(const Plane& source, int width, int height);

} // namespace lineart
