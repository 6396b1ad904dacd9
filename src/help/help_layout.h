#pragma once

#include "ui/window_scale.h"

// The about window's layout as data.
namespace help_layout {

inline constexpr int kClientWidth = 741, kClientHeight = 518;
inline constexpr int kFirstLeft = 223, kFirstTop = 208;
inline constexpr const char* kCaption = "О программе";

enum class Colour { WindowText, Navy, White };

struct Label {
    const char* name;
    int left, top;
    const char* text;
    int pixelSize;
    bool bold;
    Colour colour;
};

// The title, the version, and a few words from the program's makers.
inline constexpr Label kLabels[] = {
    {"Label1", 552, 16, "Pimbola", 33, true, Colour::Navy},
    {"Label2", 555, 56, "раскраска", 33, true, Colour::Navy},
    {"Label3", 552, 120, "Версия 1.0", 20, false, Colour::White},
    {"Label5", 552, 208, "Сделано с любовью", 20, false, Colour::White},
    {"Label7", 552, 296, "Рисуйте, раскрашивайте,", 17, false, Colour::Navy},
    {"Label6", 552, 320, "придумывайте!", 17, false, Colour::Navy},
    {"Label8", 552, 376, "Команда Pimbola", 17, false, Colour::White},
    {"Label9", 552, 400, "Пишите нам:", 17, false, Colour::White},
    {"Label10", 552, 424, "hello@pimbola.example", 17, false, Colour::White},
};

using Place = ui::Place;
inline constexpr Place kMemo = {8, 8, 529, 504};
inline constexpr int kMemoFontPixels = 20;
inline constexpr Place kExit = {664, 471, 68, 41};
inline constexpr int kExitFontPixels = 17;

// A text larger than this is not shown: the box reports it instead.
inline constexpr long long kMemoCapacityBytes = 16LL * 1024 * 1024;
inline constexpr const char* kTooLarge = "Text exceeds memo capacity";

} // namespace help_layout
