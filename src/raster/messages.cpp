/*
 * Builds the texts of picture errors that carry values such as a path, a size or a code. The
 * public functions turn their numbers into strings and pass the pieces to one joining helper; the
 * two file messages share a second helper that adds the system's reason for the error number. No
 * state is kept between calls, and the caller gets a string of its own.
 */
#include "messages.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace raster::msg {

namespace {
// Built by appending: GCC 12 warns falsely (-Wrestrict) on chains of operator+.
std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view part : parts)
        out.append(part);
    return out;
}

std::string fileMessage(const char* verb, const std::string& path, int errorNumber)
{
    // strerror may reuse its buffer on a later call, so its text is copied into the result at
    // once.
    return joined({verb, " file \"", path, "\". ", std::strerror(errorNumber)});
}
} // namespace

std::string cannotOpen(const std::string& path, int errorNumber)
{
    return fileMessage("Cannot open", path, errorNumber);
}

std::string cannotCreate(const std::string& path, int errorNumber)
{
    return fileMessage("Cannot create", path, errorNumber);
}

std::string unknownExtension(const std::string& extension)
{
    return joined({"Unknown picture file extension (.", extension, ")"});
}

std::string jpegError(int code)
{
    return joined({"JPEG error #", std::to_string(code)});
}

std::string pictureTooLarge(long long width, long long height, int limit)
{
    const std::string side = std::to_string(limit);
    // The views point into temporary strings that live until this full expression ends, by which
    // time joined has copied them.
    return joined({"The picture is too large (", std::to_string(width), " x ", std::to_string(height),
                   " pixels; at most ", side, " x ", side, " can be shown)"});
}

namespace {
std::string megabytes(std::uint64_t bytes)
{
    // Rounds up to whole units of 2^20 bytes, so one byte over 512 MB reads as 513, not as the
    // limit itself.
    return std::to_string((bytes + (std::uint64_t(1) << 20) - 1) >> 20);
}
} // namespace

std::string pageNeedsTooMuchMemory(long long width, long long height, std::uint64_t bytes)
{
    return joined({"The picture needs more memory than a page may take (", std::to_string(width), " x ",
                   std::to_string(height), " pixels, ", megabytes(bytes), " MB; at most ", megabytes(kPageMemoryBytes),
                   " MB)"});
}

std::string outOfMemory(long long width, long long height)
{
    return joined({kNotEnoughMemory, " (", std::to_string(width), " x ", std::to_string(height),
                   " pixels)"});
}

std::string fileTooLarge(std::uint64_t bytes, std::uint64_t limit)
{
    return joined({"The file is too large for a picture of its kind (", megabytes(bytes), " MB; at most ",
                   megabytes(limit), " MB)"});
}

} // namespace raster::msg
