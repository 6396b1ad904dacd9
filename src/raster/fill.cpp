#include "fill.h"

#include <algorithm>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

namespace {

// Each accessor knows one pixel format: whether a pixel belongs to the region, and how
// to claim a run of such pixels, filling them as it goes. Claiming while scanning is
// safe because a filled pixel never matches again (the fill colour differs from the
// seed colour), and it touches each pixel once. The fill loop is compiled once per
// accessor.

// Claims pixel by pixel: for formats without a faster way.
template <class Px>
int claimRightByPixels(const Px& px, std::uint8_t* row, int x, int w)
{
    px.set(row, x);
    while (x + 1 < w && px.match(row, x + 1))
        px.set(row, ++x);
    return x;
}
template <class Px>
int claimLeftByPixels(const Px& px, std::uint8_t* row, int x)
{
    while (x > 0 && px.match(row, x - 1))
        px.set(row, --x);
    return x;
}

// The first pixel of the region in [x, last], or last + 1: for formats without a
// faster way.
template <class Px>
int findByPixels(const Px& px, const std::uint8_t* row, int x, int last)
{
    while (x <= last && !px.match(row, x))
        ++x;
    return x;
}

// Long runs stream through memory faster when the next lines are asked for early; a
// hint for an address outside the row is harmless.
constexpr std::ptrdiff_t kPrefetchAhead = 1024;
inline void prefetch(const std::uint8_t* p, std::ptrdiff_t ahead)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + std::uintptr_t(ahead)), 1);
}

// Whole-byte pixels (24 and 32 bits): runs are found, compared and written sixteen
// pixels at a time. This is the hot path of every fill: open areas run at about the
// speed of reading and writing the region once, and in corridors one pixel wide a
// short run or a stretch of wall costs one compare instead of one per pixel.
template <int Bytes>
struct WholeBytes {
    static constexpr int kChunk = 16; // pixels
    std::uint32_t key, keyMask;
    alignas(16) std::uint8_t seedChunk[Bytes * kChunk];
    alignas(16) std::uint8_t fillChunk[Bytes * kChunk];

    WholeBytes(std::uint32_t seedRaw, std::uint32_t fillRaw, std::uint32_t mask)
        : key(seedRaw & mask), keyMask(mask)
    {
        for (int i = 0; i < kChunk; ++i) {
            std::memcpy(seedChunk + i * Bytes, &seedRaw, Bytes);
            std::memcpy(fillChunk + i * Bytes, &fillRaw, Bytes);
        }
    }
    bool match(const std::uint8_t* row, int x) const
    {
        const std::uint8_t* p = row + Bytes * x;
        // Assembled from bytes: a 3-byte copy into a word stalls store forwarding.
        std::uint32_t v = p[0] | (p[1] << 8) | (std::uint32_t(p[2]) << 16);
        if constexpr (Bytes == 4)
            v |= std::uint32_t(p[3]) << 24;
        return (v & keyMask) == key;
    }
    void set(std::uint8_t* row, int x) const
    {
        for (int i = 0; i < Bytes; ++i)
            row[Bytes * x + i] = fillChunk[i];
    }
    void setRun(std::uint8_t* row, int x, int n) const { std::memcpy(row + Bytes * x, fillChunk, std::size_t(Bytes * n)); }

#if defined(__SSE2__)
    static constexpr bool kChunked = true;
    // Pixel i of the chunk is bit Bytes * i: one bit a byte that equals the seed's,
    // kept where all three colour bytes do (a fourth byte is ignored).
    static constexpr std::uint64_t kPixelBits = Bytes == 3 ? 0x249249249249ULL : 0x1111111111111111ULL;
    std::uint64_t matches(const std::uint8_t* p) const
    {
        std::uint64_t same = 0;
        for (int i = 0; i < Bytes; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(seedChunk + 16 * i));
            same |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, k)))) << (16 * i);
        }
        return same & (same >> 1) & (same >> 2) & kPixelBits;
    }
#else
    static constexpr bool kChunked = false;
    static constexpr std::uint64_t kPixelBits = 0;
    std::uint64_t matches(const std::uint8_t*) const { return 0; }
#endif

    // The first pixel of the region in [x, last], or last + 1: whole chunks, then the
    // rest pixel by pixel (a chunk reaching past `last` would touch memory for nothing).
    int find(const std::uint8_t* row, int x, int last) const
    {
        if constexpr (kChunked)
            for (; x + kChunk - 1 <= last; x += kChunk)
                if (const std::uint64_t found = matches(row + Bytes * x))
                    return x + __builtin_ctzll(found) / Bytes;
        return findByPixels(*this, row, x, last);
    }
    // A neighbour is tried alone first: corridors one pixel wide are common.
    int claimRight(std::uint8_t* row, int x, int w) const
    {
        set(row, x);
        if (x + 1 >= w || !match(row, x + 1))
            return x;
        if constexpr (kChunked)
            while (x + 1 + kChunk <= w) {
                const std::uint64_t other = ~matches(row + Bytes * (x + 1)) & kPixelBits;
                if (!other) {
                    prefetch(row + Bytes * (x + 1), kPrefetchAhead);
                    std::memcpy(row + Bytes * (x + 1), fillChunk, sizeof fillChunk);
                    x += kChunk;
                    continue;
                }
                const int n = __builtin_ctzll(other) / Bytes;
                setRun(row, x + 1, n);
                return x + n;
            }
        while (x + 1 < w && match(row, x + 1))
            set(row, ++x);
        return x;
    }
    int claimLeft(std::uint8_t* row, int x) const
    {
        if (x == 0 || !match(row, x - 1))
            return x;
        if constexpr (kChunked)
            while (x - kChunk >= 0) {
                const std::uint64_t other = ~matches(row + Bytes * (x - kChunk)) & kPixelBits;
                if (!other) {
                    x -= kChunk;
                    prefetch(row + Bytes * x, -kPrefetchAhead);
                    std::memcpy(row + Bytes * x, fillChunk, sizeof fillChunk);
                    continue;
                }
                const int n = kChunk - 1 - (63 - __builtin_clzll(other)) / Bytes;
                setRun(row, x - n, n);
                return x - n;
            }
        return claimLeftByPixels(*this, row, x);
    }
};

// Up to 16 bits: the raw values that show the seed colour are looked up in a table,
// so palette pictures with duplicate entries fill by colour, not by index.
struct Indexed {
    std::vector<std::uint8_t> matches;
    std::uint32_t value;
    int bpp;

    std::uint32_t raw(const std::uint8_t* row, int x) const
    {
        switch (bpp) {
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 2: return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
        case 8: return row[x];
        default: return row[2 * x] | (row[2 * x + 1] << 8);
        }
    }
    bool match(const std::uint8_t* row, int x) const { return matches[raw(row, x)] != 0; }
    void set(std::uint8_t* row, int x) const
    {
        switch (bpp) {
        case 1: { const int s = 7 - (x & 7); row[x >> 3] = std::uint8_t((row[x >> 3] & ~(1 << s)) | (value << s)); break; }
        case 2: { const int s = 6 - 2 * (x & 3); row[x >> 2] = std::uint8_t((row[x >> 2] & ~(3 << s)) | (value << s)); break; }
        case 4: { const int s = (x & 1) ? 0 : 4; row[x >> 1] = std::uint8_t((row[x >> 1] & ~(15 << s)) | (value << s)); break; }
        case 8: row[x] = std::uint8_t(value); break;
        default: row[2 * x] = std::uint8_t(value); row[2 * x + 1] = std::uint8_t(value >> 8);
        }
    }
    int claimRight(std::uint8_t* row, int x, int w) const { return claimRightByPixels(*this, row, x, w); }
    int claimLeft(std::uint8_t* row, int x) const { return claimLeftByPixels(*this, row, x); }
    int find(const std::uint8_t* row, int x, int last) const { return findByPixels(*this, row, x, last); }
};

// 32 bits with unusual masks: compare decoded colours.
struct Decoded {
    const Bitmap* bm;
    TColor key;
    std::uint32_t value;
    bool match(const std::uint8_t* row, int x) const
    {
        std::uint32_t raw;
        std::memcpy(&raw, row + 4 * x, 4);
        return bm->colorOf(raw) == key;
    }
    void set(std::uint8_t* row, int x) const { std::memcpy(row + 4 * x, &value, 4); }
    int claimRight(std::uint8_t* row, int x, int w) const { return claimRightByPixels(*this, row, x, w); }
    int claimLeft(std::uint8_t* row, int x) const { return claimLeftByPixels(*this, row, x); }
    int find(const std::uint8_t* row, int x, int last) const { return findByPixels(*this, row, x, last); }
};

// Corridors run on for a while: the rows a few steps ahead are asked for early.
constexpr int kRowsAhead = 1;

struct Segment {
    int y, left, right, dy; // scan row y over [left, right]; row y - dy is filled there
};

template <class Px>
Rect spanFill(Bitmap& bm, const Px& px, int seedX, int seedY)
{
    const int w = bm.width(), h = bm.height();
    Rect changed{seedX, seedY, seedX + 1, seedY + 1};
    std::vector<Segment> stack;
    const unsigned bitsPerPixel = bm.format().bitsPerPixel;

    auto claimed = [&](int y, int l, int r) {
        changed.left = std::min(changed.left, l);
        changed.right = std::max(changed.right, r + 1);
        changed.top = std::min(changed.top, y);
        changed.bottom = std::max(changed.bottom, y + 1);
    };

    {
        std::uint8_t* row = bm.row(seedY);
        const int l = px.claimLeft(row, seedX), r = px.claimRight(row, seedX, w);
        claimed(seedY, l, r);
        stack.push_back({seedY + 1, l, r, 1});
        stack.push_back({seedY - 1, l, r, -1});
    }

    while (!stack.empty()) {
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
                for (int k = 0, ry = ahead; k < kRowsAhead && ry >= 0 && ry < h; ++k, ry += s.dy)
                    __builtin_prefetch(bm.row(ry) + ((std::size_t(x) * bitsPerPixel) >> 3), 1);
                // Only the first run can reach left of the segment: before any later
                // one lies a pixel that did not match.
                const int l = x == s.left ? px.claimLeft(row, x) : x;
                const int r = px.claimRight(row, x, w);
                claimed(s.y, l, r);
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
        return spanFill(bm, Decoded{&bm, seedColor, value}, x, y);
    default: {
        Indexed px{std::vector<std::uint8_t>(std::size_t(1) << f.bitsPerPixel), value, f.bitsPerPixel};
        // Decoding every raw value once is cheap next to a page: at most 65536 entries.
        for (std::uint32_t raw = 0; raw < px.matches.size(); ++raw)
            px.matches[raw] = bm.colorOf(raw) == seedColor;
        return spanFill(bm, px, x, y);
    }
    }
}

} // namespace raster
