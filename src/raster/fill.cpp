#include "fill.h"

#include "bit_region.h"
#include "fill_formats.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace raster {

namespace {

using namespace fill_formats;

struct Segment {
    int y, left, right, dy; // scan row y over [left, right]; row y - dy is filled there
};

// Scanline fill in the picture itself, claiming and writing runs as it goes, until the
// stack is empty (true) or more than `budget` segments were taken from it (false).
template <class Px>
bool drain(Bitmap& bm, const Px& px, std::vector<Segment>& stack, Rect& changed, std::size_t budget)
{
    const int w = bm.width(), h = bm.height();
    const unsigned bitsPerPixel = bm.format().bitsPerPixel;
    for (std::size_t taken = 0; !stack.empty(); ++taken) {
        if (taken > budget)
            return false;
        Segment s = stack.back();
        stack.pop_back();
        // The first run found goes on at once without the stack: along a corridor
        // that is the only one, and the stack work would be most of the cost.
        for (bool follow = true; follow;) {
            follow = false;
            if (s.y < 0 || s.y >= h)
                break;
            std::uint8_t* row = bm.row(s.y);
            Segment next{};
            const int ahead = s.y + s.dy;
            for (int x = px.find(row, s.left, s.right); x <= s.right; x = px.find(row, x, s.right)) {
                // The next row is read right after this run is claimed; in a maze it
                // is rarely in the cache yet.
                if (ahead >= 0 && ahead < h)
                    __builtin_prefetch(bm.row(ahead) + ((std::size_t(x) * bitsPerPixel) >> 3), 1);
                // Only the first run can reach left of the segment: before any later
                // one lies a pixel that did not match.
                const int l = x == s.left ? px.claimLeft(row, x) : x;
                const int r = px.claimRight(row, x, w);
                changed.left = std::min(changed.left, l);
                changed.right = std::max(changed.right, r + 1);
                changed.top = std::min(changed.top, s.y);
                changed.bottom = std::max(changed.bottom, s.y + 1);
                if (follow)
                    stack.push_back({s.y + s.dy, l, r, s.dy});
                else
                    next = {s.y + s.dy, l, r, s.dy}, follow = true;
                // Pixels just outside the parent's run are bounds or filled already,
                // so the turn-back segments start two pixels out.
                if (l < s.left - 1)
                    stack.push_back({s.y - s.dy, l, s.left - 2, -s.dy});
                if (r > s.right + 1)
                    stack.push_back({s.y - s.dy, s.right + 2, r, -s.dy});
                x = r + 2;
            }
            s = next;
        }
    }
    return true;
}

// A region that keeps branching (a maze) sends the scanline fill to the stack for most
// runs, and each run costs a few mispredicted branches and a wait for a row of the
// picture. Past this many segments taken a pixel of the page, the rest of the region is
// found in a bit map of the matching pixels, which stays in the cache, and written in
// one pass. That costs about two passes over the page, so it only comes once the fill
// has done comparable work; corridors without branches never take the stack.
constexpr std::size_t kPixelsPerSegmentBeforeBits = 256;

template <class Px>
void finishInBits(Bitmap& bm, const Px& px, const std::vector<Segment>& stack, Rect& changed)
{
    const int w = bm.width(), h = bm.height();
    // Both passes go through the rows in the order they lie in memory, which the
    // processor streams three times faster than the other way.
    auto rowInMemoryOrder = [&](int k) { return bm.format().topDown ? k : h - 1 - k; };
    BitRows open(w, h);
    for (int k = 0; k < h; ++k)
        px.matchBits(bm.row(rowInMemoryOrder(k)), w, open.row(rowInMemoryOrder(k)));
    const BitRows matched = open;
    std::vector<std::uint64_t> marks(std::size_t(open.words()));
    BitRegion region(open);
    for (const Segment& s : stack)
        region.seed(s.y, s.left, s.right);
    region.claimAll();
    // Claimed: matched before and no longer open.
    for (int k = 0; k < h; ++k) {
        const int y = rowInMemoryOrder(k);
        const std::uint64_t *before = matched.row(y), *after = open.row(y);
        int first = -1, last = -1;
        for (int i = 0; i < open.words(); ++i)
            if ((marks[std::size_t(i)] = before[i] & ~after[i]))
                last = i, first = first < 0 ? i : first;
        if (first < 0)
            continue;
        changed.top = std::min(changed.top, y);
        changed.bottom = std::max(changed.bottom, y + 1);
        changed.left = std::min(changed.left, 64 * first + __builtin_ctzll(marks[std::size_t(first)]));
        changed.right = std::max(changed.right, 64 * last + 64 - __builtin_clzll(marks[std::size_t(last)]));
        px.fillMarked(bm.row(y), marks.data(), first, last, w);
    }
}

template <class Px>
Rect spanFill(Bitmap& bm, const Px& px, int seedX, int seedY)
{
    const int w = bm.width(), h = bm.height();
    std::uint8_t* row = bm.row(seedY);
    const int l = px.claimLeft(row, seedX), r = px.claimRight(row, seedX, w);
    Rect changed{l, seedY, r + 1, seedY + 1};
    std::vector<Segment> stack{{seedY + 1, l, r, 1}, {seedY - 1, l, r, -1}};
    if (!drain(bm, px, stack, changed, std::size_t(w) * std::size_t(h) / kPixelsPerSegmentBeforeBits)) {
        // The bit maps take memory the scanline fill never needed; until the last pass
        // the picture and the stack are as they were, so the fill can go on without them.
        try {
            finishInBits(bm, px, stack, changed);
        } catch (const std::bad_alloc&) {
            drain(bm, px, stack, changed, SIZE_MAX);
        }
    }
    return changed;
}

bool standardRgb32(const HeldFormat& f)
{
    return f.masks[0] == 0xFF0000 && f.masks[1] == 0x00FF00 && f.masks[2] == 0x0000FF;
}

} // namespace

Rect surfaceFill(Bitmap& bm, int x, int y, TColor seedColor, TColor fillColor)
{
    seedColor = colorBits(seedColor);
    fillColor = colorBits(fillColor);
    if (!bm.contains(x, y) || bm.pixel(x, y) != seedColor || seedColor == fillColor)
        return {};
    if (!bm.canHold(fillColor))
        bm.convertTo24Bits();
    bm.markModified();

    const HeldFormat& f = bm.format();
    const std::uint32_t value = bm.encode(fillColor);
    switch (f.bitsPerPixel) {
    case 24:
        return spanFill(bm, WholeBytes<3>(bm.encode(seedColor), value, 0xFFFFFF), x, y);
    case 32:
        if (standardRgb32(f))
            return spanFill(bm, WholeBytes<4>(bm.encode(seedColor), value, 0xFFFFFF), x, y);
        return spanFill(bm, Decoded{{}, &bm, seedColor, value}, x, y);
    default: {
        Indexed px{{}, std::vector<std::uint8_t>(std::size_t(1) << f.bitsPerPixel), value, f.bitsPerPixel};
        // Decoding every raw value once is cheap next to a page: at most 65536 entries.
        for (std::uint32_t raw = 0; raw < px.matches.size(); ++raw)
            px.matches[raw] = bm.colorOf(raw) == seedColor;
        return spanFill(bm, px, x, y);
    }
    }
}

} // namespace raster
