#pragma once

#include <string>

namespace raster {

// The text with its ASCII capitals made small, whatever the locale: file name endings
// are compared this way.
inline std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

} // namespace raster
