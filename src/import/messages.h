#pragma once

#include "raster/error.h"

#include <QString>

#include <exception>

// Every reason the import gives, in one table: each failure reads "FILE: reason", or
// the reason alone when nothing at all can be imported. %1, %2 are filled in order.
// Only these texts reach the user: never a decoder's own.
namespace importer::msg {

inline constexpr const char* kIsAFolder = "it is a folder";
inline constexpr const char* kNotAFile = "it is not a file with a picture in it (a device, a pipe or a socket)";
inline constexpr const char* kNotAPicture = "not a picture this program can read";
inline constexpr const char* kDamaged = "the picture is damaged or cut short and cannot be read";
inline constexpr const char* kTooLarge = "the picture is too large to make into a page (%1 × %2 pixels)";
inline constexpr const char* kNotASvg = "not an SVG picture that can be read";
inline constexpr const char* kSvgHasNoSize = "the SVG picture has no size";
inline constexpr const char* kNotAPdf = "not a PDF file that can be read";
inline constexpr const char* kPdfLocked = "the PDF file is protected by a password";
inline constexpr const char* kPdfHasNoPages = "the PDF file has no pages";
inline constexpr const char* kPdfPageUnreadable = "page %1 of the PDF file cannot be read";
inline constexpr const char* kPdfPageHasNoSize = "page %1 of the PDF file has no size";
inline constexpr const char* kPdfPageNotDrawn = "page %1 of the PDF file cannot be drawn";
inline constexpr const char* kOutOfMemory = "the picture needs more memory than a page may take";
inline constexpr const char* kFailed = "the picture cannot be made into a page";
// How a helper that read the picture ended.
inline constexpr const char* kBrokeARule =
    "reading the picture tried something a picture reader may not do, and was stopped";
inline constexpr const char* kCrashed = "reading the picture failed (the picture may be damaged)";
inline constexpr const char* kTookTooLong = "reading the picture took too long, and was stopped";
inline constexpr const char* kCannotStartHelper = "cannot start %1: %2";
inline constexpr const char* kNotConfined =
    "pictures cannot be read safely on this system: the import helper cannot shut itself in";
inline constexpr const char* kFileFailed = "%1: %2";
inline constexpr const char* kCannotMakeFolder = "cannot make the folder %1: %2";
inline constexpr const char* kCannotWriteIntoFolder = "cannot write into the folder %1: %2";
inline constexpr const char* kCannotWritePage = "cannot write %1: %2";
inline constexpr const char* kPagesLeftOut = "it has %1 pages; only the first %2 were made into pages";
inline constexpr const char* kDiskNearlyFull =
    "the disk of the folder %1 is nearly full: no more pages are made, so that %2 MB stay free";
inline constexpr const char* kHelperMissing = "%1 is missing";
inline constexpr const char* kNoImport = "Pictures cannot be made into pages: %1";

// UTF-8 matters for kTooLarge, whose multiplication sign is outside ASCII: read as Latin-1 it
// would come out as two characters.
inline QString text(const char* message)
{
    return QString::fromUtf8(message);
}

// The words for a failure caught in the import: the program's own, never a library's.
inline QString reasonOf(const std::exception& e)
{
    return dynamic_cast<const raster::Error*>(&e) ? QString::fromUtf8(e.what()) : text(kFailed);
}

} // namespace importer::msg
