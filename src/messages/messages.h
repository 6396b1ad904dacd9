#pragma once

#include "raster/error.h"

#include <QString>

#include <exception>

// Every message of the import and of putting pages on paper, in one table, in English
// for the command line and in the window's own language (Russian, like its captions)
// for the window. %1, %2 are filled in order. Only these texts reach the user: never a
// decoder's or a library's own. (The picture layers, which know nothing of Qt, keep
// theirs in raster/messages.h.)
namespace msg {

struct Text {
    const char* english;
    const char* windows; // the window's language
};

// ---- The import: each failure reads "FILE: reason", or the reason alone when nothing
// at all can be imported.

inline constexpr Text kIsAFolder{"it is a folder", "это папка"};
inline constexpr Text kNotAFile{"it is not a file with a picture in it (a device, a pipe or a socket)",
                                "это не файл с картинкой (устройство, канал или сокет)"};
inline constexpr Text kNotAPicture{"not a picture this program can read", "это не картинка, которую программа умеет читать"};
inline constexpr Text kDamaged{"the picture is damaged or cut short and cannot be read",
                               "картинка испорчена или обрезана, её нельзя прочитать"};
inline constexpr Text kTooLarge{"the picture is too large to make into a page (%1 × %2 pixels)",
                                "картинка слишком большая, чтобы сделать из неё страницу (%1 × %2 точек)"};
inline constexpr Text kNotASvg{"not an SVG picture that can be read", "это не картинка SVG, которую можно прочитать"};
inline constexpr Text kSvgHasNoSize{"the SVG picture has no size", "у картинки SVG нет размера"};
inline constexpr Text kNotAPdf{"not a PDF file that can be read", "это не файл PDF, который можно прочитать"};
inline constexpr Text kPdfLocked{"the PDF file is protected by a password", "файл PDF защищён паролем"};
inline constexpr Text kPdfHasNoPages{"the PDF file has no pages", "в файле PDF нет страниц"};
inline constexpr Text kPdfPageUnreadable{"page %1 of the PDF file cannot be read", "страницу %1 файла PDF нельзя прочитать"};
inline constexpr Text kPdfPageHasNoSize{"page %1 of the PDF file has no size", "у страницы %1 файла PDF нет размера"};
inline constexpr Text kPdfPageNotDrawn{"page %1 of the PDF file cannot be drawn", "страницу %1 файла PDF нельзя нарисовать"};
inline constexpr Text kOutOfMemory{"the picture needs more memory than a page may take",
                                   "картинке нужно больше памяти, чем можно дать одной странице"};
inline constexpr Text kFailed{"the picture cannot be made into a page", "из картинки нельзя сделать страницу"};
// How a helper that read the picture ended.
inline constexpr Text kBrokeARule{"reading the picture tried something a picture reader may not do, and was stopped",
                                  "при чтении картинки случилось то, чего читающему картинки делать нельзя, "
                                  "и чтение остановлено"};
inline constexpr Text kCrashed{"reading the picture failed (the picture may be damaged)",
                               "картинку не удалось прочитать (возможно, она испорчена)"};
inline constexpr Text kTookTooLong{"reading the picture took too long, and was stopped",
                                   "картинка читалась слишком долго, и чтение остановлено"};
inline constexpr Text kCannotStartHelper{"cannot start %1: %2", "не удаётся запустить %1: %2"};
// Said once for the whole import, alone: no picture is read.
inline constexpr Text kNotConfined{
    "Pictures cannot be made into pages: on this computer the helper that reads pictures cannot shut itself "
    "away from the family's files and other programs, and reading them without that is not safe.",
    "Картинки нельзя сделать страницами: на этом компьютере помощник, который читает картинки, "
    "не может закрыться от файлов семьи и других программ, а без этого читать их небезопасно."};
inline constexpr Text kFileFailed{"%1: %2", "%1: %2"};
inline constexpr Text kCannotMakeFolder{"cannot make the folder %1: %2", "не удаётся создать папку %1: %2"};
inline constexpr Text kCannotWriteIntoFolder{"cannot write into the folder %1: %2", "не удаётся писать в папку %1: %2"};
inline constexpr Text kCannotWritePage{"cannot write %1: %2", "не удаётся записать %1: %2"};
inline constexpr Text kPagesLeftOut{"it has %1 pages; only the first %2 were made into pages",
                                    "страниц в нём: %1; страницами сделаны только первые %2"};
inline constexpr Text kDiskNearlyFull{
    "the disk of the folder %1 is nearly full: no more pages are made, so that %2 MB stay free",
    "диск папки %1 почти заполнен: больше страниц не делается, чтобы на нём осталось %2 МБ"};
inline constexpr Text kHelperMissing{"%1 is missing", "нет файла %1"};
inline constexpr Text kNoImport{"Pictures cannot be made into pages: %1", "Картинки нельзя сделать страницами: %1"};

// ---- Pages on paper: the book and printing.

inline constexpr Text kNoPages{"there are no pages to put in the book", "в книжку нечего положить: страниц нет"};
inline constexpr Text kPageUnreadable{"%1: %2", "%1: %2"};
inline constexpr Text kCannotWriteBook{"cannot write %1: %2", "не удаётся записать %1: %2"};
inline constexpr Text kCannotPrintToFile{"Cannot print: the file %1 cannot be written",
                                         "Напечатать нельзя: файл %1 не удаётся записать"};
inline constexpr Text kPrinterUnreachable{"Cannot print: the printer %1 cannot be reached",
                                          "Напечатать нельзя: принтер %1 не отвечает"};
inline constexpr Text kPrintingRefused{"Cannot print: %1", "Напечатать нельзя: %1"};

// From now on, for the rest of the process, these messages are in the window's language.
// The window says so before its first import; the command line never does.
void speakTheWindowsLanguage();
bool speaksTheWindowsLanguage();

inline QString text(const Text& message)
{
    return QString::fromUtf8(speaksTheWindowsLanguage() ? message.windows : message.english);
}

// The words for a failure caught in the import: the program's own, never a library's.
inline QString reasonOf(const std::exception& e)
{
    return dynamic_cast<const raster::Error*>(&e) ? QString::fromUtf8(e.what()) : text(kFailed);
}

} // namespace msg
