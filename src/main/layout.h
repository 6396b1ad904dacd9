/*
 * Compile-time tables that the main window reads twice over: once to create its controls, and
 * again to place them at each change of scale. Positions and sizes are client pixels at scale
 * factor 1. Placing multiplies them by the current factor and then adds the origin that centres
 * the layout on a full screen, so nothing here depends on the monitor.
 */
#pragma once

#include "assets/assets.h"
#include "raster/color.h"
#include "ui/window_scale.h"

#include <array>

// The main window's layout as data: every control's place, size, texts and fonts.
namespace layout {

// Must enclose every control: kExit reaches furthest, to 872 + 89 = 961 and 760 + 41 = 801, which
// leaves 5 pixels each way.
inline constexpr int kClientWidth = 966, kClientHeight = 806;
inline constexpr const char* kCaption = "Pimbola Раскраска";
inline constexpr int kFontPixels = 17;

struct Swatch {
    // Also the index, less one, into the window's member table, so it must stay within 1 to 20
    // without repeats.
    int number; // imgCol<number>
    // No size, because the control takes its picture's; the corners form two columns of ten, 80
    // pixels apart.
    int left, top;
    const char* hint; // the colour's name; names its voice
    raster::TColor colour;
};

// In the order of their numbers, imgCol1 to imgCol20.
inline constexpr std::array<Swatch, 20> kSwatches = {{
    {1, 8, 8, "white", raster::rgb(253, 253, 253)},
    {2, 88, 168, "red", raster::rgb(254, 1, 1)},
    {3, 88, 88, "yellow", raster::rgb(254, 253, 0)},
    {4, 8, 168, "orange", raster::rgb(253, 127, 0)},
    {5, 8, 488, "aqua", raster::rgb(0, 254, 253)},
    {6, 88, 408, "blue", raster::rgb(0, 1, 253)},
    {7, 88, 568, "green", raster::rgb(1, 254, 0)},
    {8, 88, 328, "brown", raster::rgb(63, 0, 1)},
    {9, 8, 248, "pink", raster::rgb(253, 128, 192)},
    {10, 88, 248, "purple", raster::rgb(128, 1, 128)},
    {11, 8, 728, "lightgray", raster::rgb(192, 191, 192)},
    {12, 88, 8, "black", raster::rgb(16, 15, 14)},
    {13, 88, 648, "darkgreen", raster::rgb(1, 65, 1)},
    {14, 8, 408, "maroon", raster::rgb(127, 0, 0)},
    {15, 8, 88, "lightyellow", raster::rgb(254, 254, 128)},
    {16, 8, 648, "olive", raster::rgb(128, 128, 1)},
    {17, 88, 488, "lightblue", raster::rgb(1, 128, 253)},
    {18, 8, 568, "lightgreen", raster::rgb(127, 254, 128)},
    {19, 8, 328, "lightbrown", raster::rgb(127, 65, 1)},
    {20, 88, 728, "gray", raster::rgb(128, 128, 128)},
}};

using Place = ui::Place;

inline constexpr Place kPageView = {184, 16, 700, 700};
inline constexpr Place kBrush = {816, 544, 126, 139};
inline constexpr int kFileNameRight = 364, kFileNameTop = 768;

struct Button {
    const char* name;
    Place place;
    const char* caption;  // empty: glyph only
    // Tested by reading its first character, so it must never be null.
    const char* toolTip;  // empty: none
    bool bold;
    assets::Glyph glyph;
};

// In tab order.
inline constexpr Button kPrev = {"btnPrev", {376, 760, 41, 41}, "", "Предыдущая раскраска", false, assets::Glyph::Prev};
inline constexpr Button kNext = {"btnNext", {416, 760, 41, 41}, "", "Следующая раскраска", false, assets::Glyph::Next};
inline constexpr Button kSave = {"btnSave", {704, 760, 121, 41}, "Сохранить", "Сохранить раскраску", false, assets::Glyph::Save};
inline constexpr Button kHelp = {"btnHelp", {560, 760, 129, 41}, "О программе", "О программе", false, assets::Glyph::Help};
// A bare place, since the check box has no glyph or tool tip.
inline constexpr Place kSound = {480, 768, 65, 25};
inline constexpr const char* kSoundCaption = "Звук";
inline constexpr Button kExit = {"btnExit", {872, 760, 89, 41}, "Exit", "", true, assets::Glyph::Exit};

// Tool tips hide again after this long.
inline constexpr int kToolTipMs = 2500;

} // namespace layout
