#pragma once

// What the main window says besides its captions, in the window's language.
namespace window_texts {

// The progress of an import that takes more than a moment.
inline constexpr const char* kMakingPages = "Готовлю страницы из картинок…";
inline constexpr const char* kMakingPage = "Готовлю страницы: %1 из %2";
inline constexpr const char* kCancel = "Отмена";
// New pages that were not shown, as the page on screen had been coloured meanwhile.
inline constexpr const char* kPagesAdded =
    "Новые страницы готовы: %1. Они добавлены в книжку, а картинка, которую раскрашивают, осталась на экране.";

// A file with more pages than one import makes unasked.
inline constexpr const char* kMorePages =
    "В файле «%1» страниц: %2. Готовы первые %3. Сделать страницы и из остальных?";

// Shown to a grown-up who clicks Exit on the child's full screen.
inline constexpr const char* kHoldToExit = "Чтобы выйти, нажмите «Exit» и держите 2 секунды.";

// Why the screen saver is held off, as the desktop may show it.
inline constexpr const char* kScreenSaverReason = "Ребёнок раскрашивает на весь экран";

} // namespace window_texts
