#pragma once

#include "raster/bitmap.h"

#include <map>
#include <string>

namespace testing_support {

// Small pages drawn as text: one character a pixel, rows separated by newlines or
// given as separate lines. The legend maps characters to colours.
using Legend = std::map<char, raster::TColor>;

Legend defaultLegend(); // '#' black, '.' white, 'r' red, 'g' green, 'b' blue, '1' (1,1,1), 's' grey shade,
                         // 'y' yellow, 'w' white but one step of red

raster::Bitmap drawPage(const std::string& art, const Legend& legend = defaultLegend(),
                        raster::HeldFormat format = {});
std::string describePage(const raster::Bitmap& page, const Legend& legend = defaultLegend());

} // namespace testing_support
