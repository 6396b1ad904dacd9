#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lineart {

// One byte a pixel, rows packed without padding. A grey picture holds brightness
// (0 ink, 255 paper); a mask holds 1 for ink and 0 for paper.
struct Plane {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    Plane() = default;
    Plane(int w, int h, std::uint8_t value = 0) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), value) {}

    std::uint8_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }
    const std::uint8_t* row(int y) const { return pixels.data() + std::size_t(y) * std::size_t(width); }
    std::uint8_t& at(int x, int y) { return row(y)[x]; }
    std::uint8_t at(int x, int y) const { return row(y)[x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

} // namespace lineart
