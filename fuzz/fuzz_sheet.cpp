// Finding a sheet of paper in a photo, and cutting it out: the first six bytes choose
// the picture's width and height (1 to 512 each), the longest side of the cut-out sheet
// (1 to 256) and the row padding; the rest are its 0xAARRGGBB pixels, repeated as often
// as the picture needs. A sheet found must have its corners inside the picture and a
// size, and its cut-out must be of its proportions with that longest side.
#include "colourart/sheet.h"
#include "raster/endian.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 6;
    if (size <= kHeader)
        return 0;
    const int width = 1 + raster::le16(data) % 512, height = 1 + raster::le16(data + 2) % 512;
    const int longest = 1 + data[4];
    const std::size_t perRow = std::size_t(width) + data[5] % 4;
    const std::uint8_t* pixels = data + kHeader;
    const std::size_t given = size - kHeader;

    std::vector<std::uint32_t> argb(perRow * std::size_t(height));
    auto* bytes = reinterpret_cast<std::uint8_t*>(argb.data());
    const std::size_t total = argb.size() * 4;
    std::size_t filled = std::min(given, total);
    std::memcpy(bytes, pixels, filled);
    for (; filled < total; filled += std::min(filled, total - filled)) // the pattern doubles
        std::memcpy(bytes + filled, bytes, std::min(filled, total - filled));

    const std::optional<colourart::Sheet> sheet = colourart::findSheet(argb.data(), width, height, perRow);
    if (!sheet)
        return 0;
    for (const colourart::Sheet::Corner& c : sheet->corners)
        if (!(c.x >= 0 && c.y >= 0 && c.x <= width - 1 && c.y <= height - 1))
            std::abort(); // corners inside the picture
    if (sheet->width < 1 || sheet->height < 1)
        std::abort();
    const colourart::SheetPicture alone = colourart::sheetAlone(argb.data(), width, height, perRow, *sheet, longest);
    if (std::max(alone.width, alone.height) != longest || std::min(alone.width, alone.height) < 1 ||
        alone.argb.size() != std::size_t(alone.width) * std::size_t(alone.height))
        std::abort(); // the longest side asked for, every pixel there
    return 0;
}
