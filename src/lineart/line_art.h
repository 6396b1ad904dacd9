#pragma once

#include "plane.h"
#include "raster/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lineart {

struct Size {
    int width = 0, height = 0;
};

// The page side pictures are fitted into.
constexpr int kPageSide = 700;

// A picture's size fitted into side × side with its proportions kept, larger pictures
// shrunk and smaller ones grown; never less than one pixel a side. Any int sizes (in
// doubles: width × side does not fit an int); nothing for a size or side below 1.
Size fittedSize(int width, int height, int side = kPageSide);

// The size at which the picture is measured before the page is made: twice the page.
Size workingSize(int width, int height, int side = kPageSide);

// Turns a grey picture (ink dark, paper light; see inkBrightness) into a colouring
// page's ink mask at the fitted size: the paper flattened to white, lines found by
// hysteresis at twice the page's resolution, halved keeping every line, specks
// removed, gaps closed (up to three line widths, at most one percent of the longer
// side; the border counts as a line), pinholes filled.
Plane lineArt(const Plane& grey, int side = kPageSide);

// A mask packed a bit a pixel, ink as 1: rows of (width + 7) / 8 bytes, the first
// pixel in the top bit, as the import helper sends it.
std::size_t packedMaskBytes(std::uint32_t width, std::uint32_t height);
std::vector<std::uint8_t> packMask(const Plane& mask);

// The page as a bitmap that keeps its file small: one bit a pixel, black and white;
// from a mask, or from one packed as above (`bits` holds packedMaskBytes of it).
raster::Bitmap toPage(const Plane& mask);
raster::Bitmap pageOfPackedMask(const std::uint8_t* bits, int width, int height);

} // namespace lineart
