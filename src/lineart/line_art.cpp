#include "line_art.h"

#include "components.h"
#include "gap_closing.h"
#include "paper.h"
#include "resample.h"
#include "tuning.h"

#include <algorithm>
#include <cmath>

namespace lineart {

namespace {

struct Thresholds {
    std::uint8_t sure, joined;
};

// How dark, on the flattened picture, sure ink and ink joined to it are. Measured
// from the paper: its typical brightness (the median of the light pixels) and its
// noise (from the median difference of neighbouring light pixels, which slow
// shading does not touch). Sure ink is at least 75 below the paper (a hair line that
// shrinking spread over two pixels still reaches that) and six sigmas below it, so
// noise never starts a line; a soft edge is joined down to 30 (or 3.5 sigmas) below.
Thresholds thresholdsFor(const Plane& flat)
{
    std::size_t level[256] = {}, step[256] = {};
    std::size_t light = 0, pairs = 0;
    for (int y = 0; y < flat.height; ++y) {
        const std::uint8_t* row = flat.row(y);
        for (int x = 0; x < flat.width; ++x) {
            if (row[x] < 128)
                continue;
            ++level[row[x]];
            ++light;
            if (x + 1 < flat.width && row[x + 1] >= 128) {
                ++step[std::abs(int(row[x + 1]) - int(row[x]))];
                ++pairs;
            }
        }
    }
    if (light == 0 || pairs == 0)
        return {140, 200};
    auto median = [](const std::size_t* histogram, std::size_t total) {
        std::size_t seen = 0;
        for (int v = 0; v < 256; ++v)
            if ((seen += histogram[v]) * 2 > total)
                return v;
        return 255;
    };
    const int paper = median(level, light);
    const double sigma = 1.048 * median(step, pairs); // 1.4826 / sqrt(2): a difference has twice the variance
    const int sure = std::clamp(paper - std::max(75, int(6 * sigma)), 60, 200);
    const int joined = std::clamp(paper - std::max(30, int(3.5 * sigma)), sure, 235);
    return {std::uint8_t(sure), std::uint8_t(joined)};
}

// The widest gap closed, as a share of the page's longer side: wider openings are
// meant, whatever the lines' width.
constexpr double kGapShare = 0.01;

} // namespace

Size fittedSize(int width, int height, int side)
{
    if (width <= 0 || height <= 0 || side <= 0)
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
    const Thresholds ink = thresholdsFor(measured);
    Plane mask = halveKeepingInk(inkMask(measured, ink.sure, ink.joined));
    removeSpecks(mask, kSpeckArea);
    closeGaps(mask, std::max(2, int(std::lround(std::max(mask.width, mask.height) * kGapShare))));
    fillPinholes(mask, kSpeckArea);
    return mask;
}

std::size_t packedMaskBytes(std::uint32_t width, std::uint32_t height)
{
    return (std::size_t(width) + 7) / 8 * height;
}

std::vector<std::uint8_t> packMask(const Plane& mask)
{
    const std::size_t stride = (std::size_t(mask.width) + 7) / 8;
    std::vector<std::uint8_t> bits(stride * std::size_t(mask.height));
    for (int y = 0; y < mask.height; ++y) {
        const std::uint8_t* in = mask.row(y);
        std::uint8_t* out = bits.data() + std::size_t(y) * stride;
        for (int x = 0; x < mask.width; ++x)
            if (in[x])
                out[x >> 3] = std::uint8_t(out[x >> 3] | (0x80 >> (x & 7)));
    }
    return bits;
}

raster::Bitmap toPage(const Plane& mask)
{
    return pageOfPackedMask(packMask(mask).data(), mask.width, mask.height);
}

raster::Bitmap pageOfPackedMask(const std::uint8_t* bits, int width, int height)
{
    raster::HeldFormat format;
    format.bitsPerPixel = 1;
    format.colorTable = {raster::kBlack, raster::kWhite};
    format.xPelsPerMeter = format.yPelsPerMeter = 3780; // 96 pixels per inch
    raster::Bitmap page(width, height, format);
    // Ink is black, colour 0: the bits turned over, and the row's unused last bits left 0.
    const std::size_t stride = (std::size_t(width) + 7) / 8;
    const std::uint8_t lastByteUsed = width % 8 ? std::uint8_t(0xff << (8 - width % 8)) : 0xff;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = bits + std::size_t(y) * stride;
        std::uint8_t* out = page.row(y);
        for (std::size_t i = 0; i < stride; ++i)
            out[i] = std::uint8_t(~in[i]);
        if (stride > 0)
            out[stride - 1] &= lastByteUsed;
    }
    return page;
}

} // namespace lineart
