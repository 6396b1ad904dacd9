#pragma once

#include <QString>

// Every message of putting pages on paper, in one table. %1, %2 are filled in order.
namespace paper::msg {

inline constexpr const char* kNoPages = "there are no pages to put in the book";
inline constexpr const char* kPageUnreadable = "%1: %2";
inline constexpr const char* kCannotWriteBook = "cannot write %1: %2";
inline constexpr const char* kCannotPrintToFile = "Cannot print: the file %1 cannot be written";
inline constexpr const char* kPrinterUnreachable = "Cannot print: the printer %1 cannot be reached";
inline constexpr const char* kPrintingRefused = "Cannot print: %1";

inline QString text(const char* message)
{
    return QString::fromUtf8(message);
}

} // namespace paper::msg
