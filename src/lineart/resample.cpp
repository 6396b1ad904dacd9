/*
 * Turns packed 32-bit colour into a brightness plane and changes a plane's size. Resizing works
 * out the source pixels and weights once for the columns and once for the rows, then applies the
 * first set across every source row and the second down the result. The weights carry 16 bits of
 * fraction and the rows between the two steps carry 8, so values are rounded to whole bytes only
 * at the end.
 */
#include "resample.h"

#include <algorithm>
#include <cmath>

namespace lineart {

namespace {

// The source pixels one target pixel draws from, with weights summing to 1 << 16.
struct Taps {
    int first = 0;
    std::vector<std::uint32_t> weights;
};

// Needs a source of at least 1, or the clamp for growing gets crossed bounds. Shrinking 5 pixels
// to 2 gives scale 2.5: the first target pixel overlaps its sources by 1, 1 and 0.5, which become
// 26214, 26214 and 13107, and the last then gains the 1 missing from 65536.
std::vector<Taps> tapsFor(int source, int target)
{
    std::vector<Taps> all(static_cast<std::size_t>(target));
    const double scale = double(source) / target;
    for (int d = 0; d < target; ++d) {
        std::vector<double> w;
        int first;
        if (scale >= 1) { // the source pixels the target pixel covers, by overlap
            const double from = d * scale, to = (d + 1) * scale;
            first = int(std::floor(from));
            const int last = std::min(source - 1, int(std::ceil(to)) - 1);
            for (int s = first; s <= last; ++s)
                w.push_back(std::min<double>(to, s + 1) - std::max<double>(from, s));
        } else { // between the two nearest source pixels
            const double centre = std::clamp((d + 0.5) * scale - 0.5, 0.0, double(source - 1));
            // Starts no later than source - 2, so that the pair's second pixel exists. Growing 2
            // to 4, the last centre is clamped to 1, giving first 0 and weights 0 and 1.
            first = std::min(int(centre), std::max(0, source - 2));
            const double f = centre - first;
            w = {1 - f, f};
            if (source == 1)
                w = {1};
        }
        double sum = 0;
        for (double x : w)
            sum += x;
        Taps& t = all[std::size_t(d)];
        t.first = first;
        std::uint32_t given = 0;
        for (double x : w) {
            t.weights.push_back(std::uint32_t(std::lround(x / sum * 65536)));
            given += t.weights.back();
        }
        // When given exceeds 65536 the unsigned difference wraps, and the addition wraps back,
        // taking the excess off.
        t.weights.back() += 65536 - given; // rounding must not brighten or darken
    }
    return all;
}

} // namespace

Plane inkBrightness(const std::uint32_t* argb, int width, int height, std::size_t pixelsPerRow)
{
    Plane out(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* in = argb + std::size_t(y) * pixelsPerRow;
        std::uint8_t* o = out.row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = in[x];
            const std::uint32_t a = p >> 24;
            // The brightest channel decides, so opaque pure red is as light as paper; ink must be
            // dark in all three.
            const std::uint32_t v = std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
            o[x] = std::uint8_t(255 - (a * (255 - v) + 127) / 255); // over white paper
        }
    }
    return out;
}

Plane resample(const Plane& source, int width, int height)
{
    if (source.width == width && source.height == height)
        return source;
    const std::vector<Taps> across = tapsFor(source.width, width);
    const std::vector<Taps> down = tapsFor(source.height, height);

    // Rows first: every source row shrinks (or grows) to the target width.
    std::vector<std::uint16_t> rows(std::size_t(width) * std::size_t(source.height));
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* in = source.row(y);
        std::uint16_t* out = rows.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const Taps& t = across[std::size_t(x)];
            std::uint32_t sum = 0; // at most 255 << 16
            for (std::size_t i = 0; i < t.weights.size(); ++i)
                sum += std::uint32_t(in[t.first + int(i)]) * t.weights[i];
            // Full brightness becomes 65280, which still fits 16 bits.
            out[x] = std::uint16_t((sum + 128) >> 8); // eight bits of fraction kept
        }
    }
    Plane out(width, height);
    std::vector<std::uint64_t> acc(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        const Taps& t = down[std::size_t(y)];
        std::fill(acc.begin(), acc.end(), 0);
        for (std::size_t i = 0; i < t.weights.size(); ++i) {
            const std::uint16_t* in = rows.data() + std::size_t(t.first + int(i)) * std::size_t(width);
            const std::uint64_t w = t.weights[i];
            for (int x = 0; x < width; ++x)
                acc[std::size_t(x)] += in[x] * w;
        }
        std::uint8_t* o = out.row(y);
        // Drops 24 bits, 8 from the rows and 16 from the weights, after adding half to round.
        for (int x = 0; x < width; ++x)
            o[x] = std::uint8_t(std::min<std::uint64_t>(255, (acc[std::size_t(x)] + (1u << 23)) >> 24));
    }
    return out;
}

} // namespace lineart
