/*
 * Turns text drawings into bitmaps and bitmaps back into text, so tests can state and compare
 * pages as strings. Both directions use the same legend, and drawPage() writes the packed pixel
 * bytes itself.
 */
#include "ascii_page.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace testing_support {

Legend defaultLegend()
{
    return {{'#', raster::kBlack},          {'.', raster::kWhite},
            {'r', raster::rgb(254, 1, 1)},  {'g', raster::rgb(1, 254, 0)},
            {'b', raster::rgb(0, 1, 253)},  {'1', raster::rgb(1, 1, 1)},
            {'s', raster::rgb(128, 128, 128)}, {'y', raster::rgb(254, 253, 0)},
            {'w', raster::rgb(254, 255, 255)}};
}

raster::Bitmap drawPage(const std::string& art, const Legend& legend, raster::HeldFormat format)
{
    std::vector<std::string> rows;
    std::istringstream in(art);
    for (std::string line; std::getline(in, line);) {
        // Leading spaces are dropped and blank lines skipped, so a drawing may be indented in the
        // source.
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos)
            rows.push_back(line.substr(first));
    }
    // The first row sets the width: a shorter row makes at() throw, and the excess of a longer one
    // is ignored.
    const int h = int(rows.size()), w = h ? int(rows[0].size()) : 0;
    raster::Bitmap page(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const raster::TColor c = legend.at(rows[std::size_t(y)].at(std::size_t(x)));
            if (!page.canHold(c))
                throw std::logic_error("the fixture's format cannot hold its colours");
            const std::uint32_t raw = page.encode(c);
            std::uint8_t* row = page.row(y);
            const int bpp = page.format().bitsPerPixel;
            if (bpp < 8) {
                // The leftmost pixel takes the highest bits: at 1 bit per pixel x = 2 gives shift
                // 5, at 4 bits x = 1 gives shift 0.
                const int perByte = 8 / bpp, shift = 8 - bpp * (x % perByte + 1);
                row[x / perByte] = std::uint8_t(row[x / perByte] | (raw << shift));
            } else {
                // Whole-byte pixels are stored lowest byte first.
                for (int k = 0; k < bpp / 8; ++k)
                    row[x * (bpp / 8) + k] = std::uint8_t(raw >> (8 * k));
            }
        }
    return page;
}

std::string describePage(const raster::Bitmap& page, const Legend& legend)
{
    std::string out;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            char symbol = '?';
            // A colour the legend lacks stays '?'.
            for (const auto& [ch, colour] : legend)
                if (colour == page.pixel(x, y))
                    symbol = ch;
            out += symbol;
        }
        out += '\n';
    }
    return out;
}

} // namespace testing_support
