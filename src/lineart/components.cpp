#include "components.h"

#include <vector>

namespace lineart {

namespace {

// Visits every component of pixels equal to `value`; small ones (and, when
// `keepBorder` is set, only those away from the border) are given `replacement`.
// Each pixel is visited once; only the first maxArea + 1 of a component are kept.
void replaceSmall(Plane& mask, std::uint8_t value, bool diagonal, int maxArea, bool keepBorder)
{
    std::vector<char> seen(mask.pixels.size());
    std::vector<int> stack, members;
    const int w = mask.width, h = mask.height;
    for (int start = 0; start < w * h; ++start) {
        if (seen[std::size_t(start)] || mask.pixels[std::size_t(start)] != value)
            continue;
        seen[std::size_t(start)] = 1;
        stack.assign(1, start);
        members.clear();
        bool atBorder = false;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            if (int(members.size()) <= maxArea)
                members.push_back(p);
            const int x = p % w, y = p / w;
            atBorder |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0))
                        continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const int q = ny * w + nx;
                    if (!seen[std::size_t(q)] && mask.pixels[std::size_t(q)] == value) {
                        seen[std::size_t(q)] = 1;
                        stack.push_back(q);
                    }
                }
        }
        if (int(members.size()) <= maxArea && !(keepBorder && atBorder))
            for (int p : members)
                mask.pixels[std::size_t(p)] = value ? 0 : 1;
    }
}

} // namespace

void removeSpecks(Plane& mask, int maxArea)
{
    replaceSmall(mask, 1, true, maxArea, false);
}

void fillPinholes(Plane& mask, int maxArea)
{
    replaceSmall(mask, 0, false, maxArea, true);
}

} // namespace lineart
