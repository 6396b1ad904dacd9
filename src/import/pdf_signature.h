#pragma once

#include <cstring>
#include <string_view>

namespace importer {

// How a PDF file starts; the program and the helper both tell a PDF by it alone, and
// agree, whatever the file's name says.
inline constexpr std::string_view kPdfSignature = "%PDF";

inline bool startsAsPdf(const char* bytes, std::size_t size)
{
    return size >= kPdfSignature.size() && std::memcmp(bytes, kPdfSignature.data(), kPdfSignature.size()) == 0;
}

} // namespace importer
