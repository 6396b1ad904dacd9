// Any picture into a colouring page's mask, line drawing or colour picture: the first
// six bytes choose the picture's width and height (1 to 512 each), the page's side
// (1 to 160, or the real page's 700 when the byte is 255: small pages keep the runs
// quick) and the row padding; the rest are its 0xAARRGGBB pixels, repeated as often
// as the picture needs. The mask must have the fitted size, hold only ink (1) and paper (0),
// and come out as that one-bit bitmap. A sheet of paper found in the picture must have
// its corners inside it, and be cut out with the page's side as its longer side.
#include "colourart/page_mask.h"
#include "colourart/sheet.h"
#include "raster/endian.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 6;
    if (size <= kHeader)
        return 0;
    const int width = 1 + raster::le16(data) % 512, height = 1 + raster::le16(data + 2) % 512;
    const int side = data[4] == 255 ? lineart::kPageSide : 1 + data[4] % 160;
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

    const lineart::Plane mask = colourart::pageMask(argb.data(), width, height, perRow, side);
    const lineart::Size fit = lineart::fittedSize(width, height, side);
    if (mask.width != fit.width || mask.height != fit.height || mask.pixels.size() != std::size_t(fit.width) * std::size_t(fit.height))
        std::abort(); // the page has the fitted size
    const raster::Bitmap page = lineart::toPage(mask);
    if (page.width() != mask.width || page.height() != mask.height)
        std::abort();
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const std::uint8_t v = mask.at(x, y);
            if (v > 1)
                std::abort(); // only ink and paper
            if (page.pixel(x, y) != (v ? raster::kBlack : raster::kWhite))
                std::abort(); // ink black, paper white
        }

    const std::optional<colourart::Sheet> sheet = colourart::findSheet(argb.data(), width, height, perRow);
    if (!sheet)
        return 0;
    for (const colourart::Sheet::Corner& c : sheet->corners)
        if (!(c.x >= 0 && c.y >= 0 && c.x <= width - 1 && c.y <= height - 1))
            std::abort(); // corners inside the picture
    const colourart::SheetPicture alone = colourart::sheetAlone(argb.data(), width, height, perRow, *sheet, side);
    if (std::max(alone.width, alone.height) != side || std::min(alone.width, alone.height) < 1 ||
        alone.argb.size() != std::size_t(alone.width) * std::size_t(alone.height))
        std::abort(); // the longer side asked for, every pixel there
    return 0;
}
