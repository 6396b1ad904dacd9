#pragma once

#include "size_limits.h"

#include <cstdint>
#include <string>

// Every message the picture layers can raise, in one table. Texts with %s or %d are
// filled by the helpers below; the wording is what users and their habits rely on.
namespace raster::msg {

inline constexpr const char* kBitmapInvalid = "Bitmap image is not valid";
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kStreamWrite = "Stream write error";
inline constexpr const char* kIconInvalid = "Icon image is not valid";
inline constexpr const char* kMetafileInvalid = "Metafile is not valid";
inline constexpr const char* kNotABitmap = "Can only modify an image if it contains a bitmap";
// Saving where the file system has no room left, in the window's language: only the
// window saves pictures.
inline constexpr const char* kDiskFull = "На диске не осталось места: файл не записан";

std::string cannotOpen(const std::string& path, int errorNumber);   // Cannot open file "%s". %s
std::string cannotCreate(const std::string& path, int errorNumber); // Cannot create file "%s". %s
std::string unknownExtension(const std::string& extension);       // Unknown picture file extension (.%s)
std::string jpegError(int code);                                   // JPEG error #%d
std::string pictureTooLarge(long long width, long long height, int limit = kMaxSide);
// The picture needs more memory than a page may take (%d x %d pixels, %d MB; at most %d MB)
std::string pageNeedsTooMuchMemory(long long width, long long height, std::uint64_t bytes);
inline constexpr const char* kNotEnoughMemory = "Not enough memory for the picture";
// Not enough memory for the picture (%d x %d pixels)
std::string outOfMemory(long long width, long long height);
// The file is too large for a picture of its kind (%d MB; at most %d MB)
std::string fileTooLarge(std::uint64_t bytes, std::uint64_t limit);

} // namespace raster::msg
