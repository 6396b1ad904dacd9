#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the soak driver needs of the X server: synthetic input (XTEST), the times at
// which a window's contents changed (DAMAGE), top-level windows appearing, the
// _NET_WM_PING round trip that shows an event loop still answers, and screen pixels.
namespace soak {

using Clock = std::chrono::steady_clock;

// The program's window titles, as _NET_WM_NAME holds them.
constexpr const char* kMainTitle = "Pimbola Раскраска";
constexpr const char* kHelpTitle = "О программе";
constexpr const char* kDialogTitle = "pimbola"; // message boxes and the progress dialog

struct TopLevel {
    Window id = 0;
    std::string title;
};

class XClient {
public:
    XClient(); // DISPLAY's server; throws when it or an extension is missing
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // Waits up to `timeout` for a top-level window (no override-redirect) to be mapped
    // whose title `accept` takes; windows mapped meanwhile are remembered for later.
    std::optional<TopLevel> waitForMapped(const std::function<bool(const TopLevel&)>& accept,
                                          std::chrono::milliseconds timeout);
    bool isMapped(Window w);
    // Windows mapped since the last call that nobody waited for.
    std::vector<TopLevel> takeUnclaimed();

    // Watches `w` for drawing; lastDamage() is the time of the latest change seen.
    void watchDamage(Window w);
    Clock::time_point lastDamage() const { return lastDamage_; }
    // Waits up to `timeout` for a change drawn after `since`; false when none came.
    bool waitForDamage(Clock::time_point since, std::chrono::milliseconds timeout);

    // Sends _NET_WM_PING to `w` and waits for its answer; false after `timeout`.
    bool ping(Window w, std::chrono::milliseconds timeout);
    // Reads events until nothing has been drawn for `quiet`, at most `limit` long.
    void settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

    void moveTo(int x, int y);
    void click(int x, int y);
    void key(const char* keysymName, bool control = false);
    void type(const std::string& text); // lower-case letters, digits, '-' and '.'
    void focus(Window w);
    void closeWindow(Window w); // as a window manager's close button does

    // The window's client area origin on the screen.
    void originOf(Window w, int& x, int& y);
    // 0xRRGGBB pixels of a screen rectangle, row by row.
    std::vector<std::uint32_t> grab(int x, int y, int width, int height);

private:
    void pump(Clock::time_point until); // handles events until `until`
    void sendProtocol(Window w, Atom protocol, long stamp); // a WM_PROTOCOLS message
    void handle(XEvent& e);
    std::string titleOf(Window w);

    Display* dpy_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0;
    Atom wmProtocols_, wmDelete_, ping_, netWmName_, utf8_;
    std::vector<TopLevel> mapped_; // not yet claimed
    std::vector<Window> shown_;    // mapped now
    Clock::time_point lastDamage_{};
    long pingSerial_ = 0, pingAnswered_ = 0;
};

} // namespace soak
