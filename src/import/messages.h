/*
 * Holds the wording of the import's failures as UTF-8 templates and turns one into a QString on
 * request. Callers pass a constant to text() and fill its places with QString::arg, so the number
 * of arguments has to match the places in the template.
 */
#pragma once

#include <QString>

// Every reason the import gives, in one table: each failure reads "FILE: reason", or
// the reason alone when nothing at all can be imported. %1, %2 are filled in order.
namespace importer::msg {

inline constexpr const char* kIsAFolder = "it is a folder";
inline constexpr const char* kNotAPicture = "not a picture this program can read";
// PixelPicture fills in the width, then the height, both as the file gives them, before any
// shrinking.
inline constexpr const char* kTooLarge = "the picture is too large to make into a page (%1 × %2 pixels)";
inline constexpr const char* kPngDamaged = "the PNG picture cannot be read: %1";
inline constexpr const char* kNotASvg = "not an SVG picture that can be read";
inline constexpr const char* kSvgHasNoSize = "the SVG picture has no size";
inline constexpr const char* kNotAPdf = "not a PDF file that can be read";
inline constexpr const char* kPdfLocked = "the PDF file is protected by a password";
inline constexpr const char* kPdfHasNoPages = "the PDF file has no pages";
inline constexpr const char* kPdfPageUnreadable = "page %1 of the PDF file cannot be read";
inline constexpr const char* kPdfPageHasNoSize = "page %1 of the PDF file has no size";
inline constexpr const char* kPdfPageNotDrawn = "page %1 of the PDF file cannot be drawn";
inline constexpr const char* kFileFailed = "%1: %2";
inline constexpr const char* kCannotMakeFolder = "cannot make the folder %1: %2";
inline constexpr const char* kCannotWriteIntoFolder = "cannot write into the folder %1: %2";
inline constexpr const char* kCannotWritePage = "cannot write %1: %2";
inline constexpr const char* kModuleMissing = "%1 is missing";
inline constexpr const char* kNoImport = "Pictures cannot be made into pages: %1";

// UTF-8 matters for kTooLarge, whose multiplication sign is outside ASCII: read as Latin-1 it
// would come out as two characters.
inline QString text(const char* message)
{
    return QString::fromUtf8(message);
}

} // namespace importer::msg
