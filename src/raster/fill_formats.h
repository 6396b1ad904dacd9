#pragma once

// How the surface fill reads, claims and writes each pixel format.

#include "bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster::fill_formats {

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

// One bit a pixel for the row from x to w: for formats without a faster way.
template <class Px>
void matchBitsByPixels(const Px& px, const std::uint8_t* row, int x, int w, std::uint64_t* out)
{
    for (; x < w; x += 64) {
        std::uint64_t word = 0;
        for (int i = 0; i < 64 && x + i < w; ++i)
            word |= std::uint64_t(px.match(row, x + i)) << i;
        out[x >> 6] = word;
    }
}
// Writes the fill colour where the words [first, last] of `marks` have a bit.
inline void setMarked(std::uint64_t bits, int x, auto&& set)
{
    for (; bits; bits &= bits - 1)
        set(x + __builtin_ctzll(bits));
}
template <class Px>
void fillMarkedByPixels(const Px& px, std::uint8_t* row, const std::uint64_t* marks, int first, int last)
{
    for (int i = first; i <= last; ++i)
        setMarked(marks[i], 64 * i, [&](int x) { px.set(row, x); });
}

// Long runs stream through memory faster when the next lines are asked for early; a
// hint for an address outside the row is harmless.
inline constexpr std::ptrdiff_t kPrefetchAhead = 1024;
inline void prefetch(const std::uint8_t* p, std::ptrdiff_t ahead)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + std::uintptr_t(ahead)), 1);
}

// For each byte of 16 three-byte pixels, the bit of its pixel in the byte of the pixel
// mask that blendChunk() spreads over its lane.
alignas(16) inline constexpr std::uint8_t kBlendSelect3[48] = {
    1, 1, 1, 2, 2, 2, 4, 4, 4, 8, 8, 8, 16, 16, 16, 32,
    32, 32, 64, 64, 64, 128, 128, 128, 1, 1, 1, 2, 2, 2, 4, 4,
    4, 8, 8, 8, 16, 16, 16, 32, 32, 32, 64, 64, 64, 128, 128, 128,
};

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
    // Whether all of four chunks match: one test for 64 pixels.
    bool allMatch4(const std::uint8_t* p) const
    {
        __m128i same = _mm_set1_epi8(-1);
        for (int i = 0; i < 4 * Bytes; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(seedChunk + 16 * (i % Bytes)));
            same = _mm_and_si128(same, _mm_cmpeq_epi8(v, k));
        }
        if constexpr (Bytes == 4) // the fourth byte is not compared
            same = _mm_or_si128(same, _mm_set1_epi32(int(0xFF000000u)));
        return _mm_movemask_epi8(same) == 0xFFFF;
    }
#else
    static constexpr bool kChunked = false;
    static constexpr std::uint64_t kPixelBits = 0;
    std::uint64_t matches(const std::uint8_t*) const { return 0; }
    bool allMatch4(const std::uint8_t*) const { return false; }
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
                    // A run this long is likely an open area: four chunks a test.
                    while (x + 1 + 4 * kChunk <= w && allMatch4(row + Bytes * (x + 1))) {
                        prefetch(row + Bytes * (x + 1), kPrefetchAhead);
                        for (int i = 0; i < 4; ++i)
                            std::memcpy(row + Bytes * (x + 1 + kChunk * i), fillChunk, sizeof fillChunk);
                        x += 4 * kChunk;
                    }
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
    // One bit a pixel for a whole row, sixteen pixels a compare.
    void matchBits(const std::uint8_t* row, int w, std::uint64_t* out) const
    {
        int x = 0;
        if constexpr (kChunked)
            for (; x + 64 <= w; x += 64) {
                std::uint64_t word = 0;
                for (int j = 0; j < 4; ++j)
                    word |= compressPixelBits(matches(row + Bytes * (x + 16 * j))) << (16 * j);
                out[x >> 6] = word;
            }
        matchBitsByPixels(*this, row, x, w, out);
    }
    // Writes the fill colour where the words [first, last] of `marks` have a bit,
    // sixteen pixels a blend.
    void fillMarked(std::uint8_t* row, const std::uint64_t* marks, int first, int last, int w) const
    {
        if constexpr (!kChunked)
            return fillMarkedByPixels(*this, row, marks, first, last);
        for (int i = first; i <= last; ++i)
            for (int x = 64 * i, end = x + 64; x < end; x += kChunk)
                if (const unsigned m = unsigned(marks[i] >> (x & 63)) & 0xFFFF) {
                    if (x + kChunk <= w)
                        blendChunk(row + Bytes * x, m);
                    else
                        setMarked(m, x, [&](int at) { set(row, at); });
                }
    }
#if defined(__SSE2__)
    // Bits at every Bytes-th place, as matches() gives them, packed side by side.
    static std::uint64_t compressPixelBits(std::uint64_t m)
    {
        if constexpr (Bytes == 3) {
            m = (m | (m >> 2)) & 0xC30C30C30C3ULL;
            m = (m | (m >> 4)) & 0xF00F00F00FULL;
            m = (m | (m >> 8)) & 0xFF0000FFULL;
            return (m | (m >> 16)) & 0xFFFF;
        } else {
            m = (m | (m >> 3)) & 0x303030303030303ULL;
            m = (m | (m >> 6)) & 0xF000F000F000FULL;
            m = (m | (m >> 12)) & 0xFF000000FFULL;
            return (m | (m >> 24)) & 0xFFFF;
        }
    }
    void blendChunk(std::uint8_t* p, unsigned m) const
    {
        __m128i masks[Bytes];
        if constexpr (Bytes == 3) {
            // Byte j of the 48 belongs to pixel j / 3: the first lane's pixels are bits 0-5
            // of m, the second's split at its middle byte, the third's are bits 10-15.
            const __m128i lo = _mm_set1_epi8(char(m & 0xFF)), hi = _mm_set1_epi8(char(m >> 8));
            const __m128i lanes[3] = {lo, _mm_unpacklo_epi64(lo, hi), hi};
            for (int i = 0; i < 3; ++i) {
                const __m128i sel = _mm_load_si128(reinterpret_cast<const __m128i*>(kBlendSelect3 + 16 * i));
                masks[i] = _mm_cmpeq_epi8(_mm_and_si128(lanes[i], sel), sel);
            }
        } else {
            const __m128i sel = _mm_setr_epi32(1, 2, 4, 8);
            for (int i = 0; i < 4; ++i)
                masks[i] = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(int(m >> (4 * i))), sel), sel);
        }
        for (int i = 0; i < Bytes; ++i) {
            __m128i* at = reinterpret_cast<__m128i*>(p + 16 * i);
            const __m128i old = _mm_loadu_si128(at);
            const __m128i fill = _mm_load_si128(reinterpret_cast<const __m128i*>(fillChunk + 16 * i));
            _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(masks[i], old), _mm_and_si128(masks[i], fill)));
        }
    }
#else
    static std::uint64_t compressPixelBits(std::uint64_t) { return 0; }
    void blendChunk(std::uint8_t*, unsigned) const {}
#endif
};

// The run operations of a format that only knows match() and set(): pixel by pixel.
template <class Px>
struct PixelByPixel {
    int claimRight(std::uint8_t* row, int x, int w) const { return claimRightByPixels(px(), row, x, w); }
    int claimLeft(std::uint8_t* row, int x) const { return claimLeftByPixels(px(), row, x); }
    int find(const std::uint8_t* row, int x, int last) const { return findByPixels(px(), row, x, last); }
    void matchBits(const std::uint8_t* row, int w, std::uint64_t* out) const { matchBitsByPixels(px(), row, 0, w, out); }
    void fillMarked(std::uint8_t* row, const std::uint64_t* marks, int first, int last, int) const
    {
        fillMarkedByPixels(px(), row, marks, first, last);
    }

private:
    const Px& px() const { return static_cast<const Px&>(*this); }
};

// Up to 16 bits: the raw values that show the seed colour are looked up in a table,
// so palette pictures with duplicate entries fill by colour, not by index.
struct Indexed : PixelByPixel<Indexed> {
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
};

// 32 bits with unusual masks: compare decoded colours.
struct Decoded : PixelByPixel<Decoded> {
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
};

} // namespace raster::fill_formats
