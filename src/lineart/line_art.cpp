#include "line_art.h"

#include "components.h"
#include "gap_closing.h"
#include "paper.h"
#include "resample.h"

#include <algorithm>
#include <cmath>

namespace lineart {

namespace {

// Normalised brightness (paper 255) below which a pixel is surely ink, and below
// which it is ink when joined to sure ink: a line's soft edge down to a fifth of
// full coverage stays with it, paper noise (rarely below 200) does not start ink.
constexpr std::uint8_t kSureInk = 140;
constexpr std::uint8_t kJoinedInk = 205;

// Specks up to this many page pixels vanish; paper pockets up to it become ink.
constexpr int kSpeckArea = 6;

} // namespace

Size fittedSize(int width, int height, int side)
{
    if (width <= 0 || height <= 0)
        return {};
    const double scale = double(side) / std::max(width, height);
    return {std::clamp(int(std::lround(width * scale)), 1, side), std::clamp(int(std::lround(height * scale)), 1, side)};
}

Size workingSize(int width, int height, int side)
{
    const Size page = fittedSize(width, height, side);
    return {2 * page.width, 2 * page.height};
}

Plane lineArt(const Plane& grey, int side)
{
    const Size work = workingSize(grey.width, grey.height, side);
    if (work.width == 0)
        return {};
    Plane measured = resample(grey, work.width, work.height);
    flattenPaper(measured);
    Plane mask = halveKeepingInk(inkMask(measured, kSureInk, kJoinedInk));
    removeSpecks(mask, kSpeckArea);
    closeGaps(mask, std::max(2, int(std::lround(mask.width * 0.012))));
    fillPinholes(mask, kSpeckArea);
    return mask;
}

raster::Bitmap toPage(const Plane& mask)
{
    raster::HeldFormat format;
    format.bitsPerPixel = 1;
    format.colorTable = {raster::kBlack, raster::kWhite};
    format.xPelsPerMeter = format.yPelsPerMeter = 3780; // 96 pixels per inch
    raster::Bitmap page(mask.width, mask.height, format);
    for (int y = 0; y < mask.height; ++y) {
        const std::uint8_t* in = mask.row(y);
        std::uint8_t* out = page.row(y);
        for (int x = 0; x < mask.width; ++x)
            if (!in[x])
                out[x >> 3] = std::uint8_t(out[x >> 3] | (0x80 >> (x & 7)));
    }
    return page;
}

} // namespace lineart
