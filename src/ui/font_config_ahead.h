#pragma once

#include <thread>

namespace ui {

// Loads the system's font configuration (fontconfig's files and font caches) on a
// thread of its own. Made before the application object, it runs while the
// application connects to the display, instead of holding up the main window's first
// measured text.
class FontConfigAhead {
public:
    FontConfigAhead();
    ~FontConfigAhead() { wait(); }
    FontConfigAhead(const FontConfigAhead&) = delete;
    FontConfigAhead& operator=(const FontConfigAhead&) = delete;

    // Returns once the configuration is loaded; call it before making the first window.
    void wait();

private:
    std::thread thread_;
};

} // namespace ui
