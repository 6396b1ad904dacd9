/*
 * Drives other programs' windows over one X connection and records what the server reports about
 * them. Only pump() takes events off the queue; it passes them to handle(), which updates shown_,
 * mapped_, lastDamage_ and pingAnswered_. The waiting methods call pump() in a loop and test that
 * state in between. Call watchDamage() before waitForDamage() or settle(), because drawing in a
 * window is reported only after that.
 */
#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <stdexcept>
#include <sys/select.h>
#include <utility>

namespace soak {

XClient::XClient()
{
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_)
        throw std::runtime_error("cannot open the display");
    int event, error, major, minor;
    if (!XTestQueryExtension(dpy_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST");
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &error))
        throw std::runtime_error("the X server has no DAMAGE");
    root_ = DefaultRootWindow(dpy_);
    // Qt answers pings to the root with StructureNotify, not SubstructureNotify.
    XSelectInput(dpy_, root_, SubstructureNotifyMask | StructureNotifyMask);
    wmProtocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    wmDelete_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    ping_ = XInternAtom(dpy_, "_NET_WM_PING", False);
    netWmName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
    utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
    // Waits until the server has processed the event selection, so windows mapped from here on are
    // reported; False keeps events already queued.
    XSync(dpy_, False);
}

XClient::~XClient()
{
    XCloseDisplay(dpy_);
}

std::string XClient::titleOf(Window w)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length 1024 counts 32-bit units, so at most 4096 bytes are read. A missing property, or
    // one of another type, gives an empty title.
    if (XGetWindowProperty(dpy_, w, netWmName_, 0, 1024, False, utf8_, &type, &format, &count, &after, &data) == Success
        && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

void XClient::handle(XEvent& e)
{
    // The extension's event base is known only at run time, so it cannot be a case label below.
    // The time stored is when the event was read, not when the server drew.
    if (e.type == damageEvent_ + XDamageNotify) {
        lastDamage_ = Clock::now();
        return;
    }
    switch (e.type) {
    case MapNotify:
        if (e.xmap.event == root_ && !e.xmap.override_redirect) {
            shown_.push_back(e.xmap.window);
            // The title is read once, here; waitForMapped() does not see later changes to it.
            mapped_.push_back({e.xmap.window, titleOf(e.xmap.window)});
        }
        break;
    case UnmapNotify:
    case DestroyNotify: {
        const Window w = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
        // A window that goes away unclaimed leaves mapped_ too, so waitForMapped() does not hand
        // out one known to be gone.
        std::erase(shown_, w);
        std::erase_if(mapped_, [w](const TopLevel& t) { return t.id == w; });
        break;
    }
    case ClientMessage:
        // The answer to a ping arrives at the root with the serial still in l[1]. Taking the
        // maximum keeps a late answer to an older ping from lowering pingAnswered_.
        if (e.xclient.window == root_ && Atom(e.xclient.data.l[0]) == ping_)
            pingAnswered_ = std::max(pingAnswered_, long(e.xclient.data.l[1]));
        break;
    default:
        break;
    }
}

void XClient::pump(Clock::time_point until)
{
    XFlush(dpy_);
    for (;;) {
        // The queue is emptied before the deadline is checked, so pump(Clock::now()) handles what
        // has already arrived without waiting.
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            handle(e);
        }
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero())
            return;
        const int fd = ConnectionNumber(dpy_);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        // With 2.5 s left this is 2500000, split into 2 s and 500000 us.
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        timeval tv{long(us / 1000000), long(us % 1000000)};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
}

std::optional<TopLevel> XClient::waitForMapped(const std::function<bool(const TopLevel&)>& accept,
                                               std::chrono::milliseconds timeout)
{
    const auto until = Clock::now() + timeout;
    for (;;) {
        // Searched before the deadline is checked, so a window remembered earlier is found even
        // with a zero timeout.
        auto found = std::find_if(mapped_.begin(), mapped_.end(), accept);
        if (found != mapped_.end()) {
            TopLevel t = *found;
            mapped_.erase(found);
            return t;
        }
        if (Clock::now() >= until)
            return std::nullopt;
        pump(std::min(until, Clock::now() + std::chrono::milliseconds(5)));
    }
}

bool XClient::isMapped(Window w)
{
    pump(Clock::now());
    return std::find(shown_.begin(), shown_.end(), w) != shown_.end();
}

std::vector<TopLevel> XClient::takeUnclaimed()
{
    pump(Clock::now());
    return std::exchange(mapped_, {});
}

void XClient::watchDamage(Window w)
{
    XDamageCreate(dpy_, w, XDamageReportRawRectangles);
    XFlush(dpy_);
}

bool XClient::waitForDamage(Clock::time_point since, std::chrono::milliseconds timeout)
{
    const auto until = Clock::now() + timeout;
    // A change already recorded after `since` ends the wait at once, so take `since` before
    // sending the input that should cause drawing.
    while (lastDamage_ <= since && Clock::now() < until)
        pump(std::min(until, Clock::now() + std::chrono::milliseconds(2)));
    return lastDamage_ > since;
}

void XClient::sendProtocol(Window w, Atom protocol, long stamp)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = wmProtocols_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(protocol);
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = long(w);
    XSendEvent(dpy_, w, False, NoEventMask, &e);
    XFlush(dpy_);
}

bool XClient::ping(Window w, std::chrono::milliseconds timeout)
{
    // The serial travels where a timestamp would. If ping 4 timed out and its answer comes during
    // ping 5, pingAnswered_ becomes 4, still below 5, and the wait goes on.
    sendProtocol(w, ping_, ++pingSerial_);
    const auto until = Clock::now() + timeout;
    while (pingAnswered_ < pingSerial_ && Clock::now() < until)
        pump(std::min(until, Clock::now() + std::chrono::milliseconds(2)));
    return pingAnswered_ >= pingSerial_;
}

void XClient::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
{
    const auto start = Clock::now(), end = start + limit;
    for (;;) {
        // Recomputed each round, as pump() may have recorded new drawing. With quiet 200 ms and
        // limit 1000 ms, a change at 150 ms moves the end from 200 to 350 ms.
        const auto calm = std::max(lastDamage_, start) + quiet;
        if (Clock::now() >= std::min(calm, end))
            return;
        pump(std::min(calm, end));
    }
}

void XClient::moveTo(int x, int y)
{
    XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
    XFlush(dpy_);
}

void XClient::click(int x, int y)
{
    moveTo(x, y);
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XFlush(dpy_);
}

// The key goes to whichever window has the input focus, so call focus() first. Shift is not
// pressed.
void XClient::key(const char* keysymName, bool control)
{
    const KeyCode code = XKeysymToKeycode(dpy_, XStringToKeysym(keysymName));
    const KeyCode ctrl = XKeysymToKeycode(dpy_, XK_Control_L);
    if (control)
        XTestFakeKeyEvent(dpy_, ctrl, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(dpy_, ctrl, False, CurrentTime);
    XFlush(dpy_);
}

void XClient::type(const std::string& text)
{
    for (const char c : text) {
        // XStringToKeysym() wants keysym names: a letter or digit is its own name, these two signs
        // are not.
        const std::string name = c == '-' ? "minus" : c == '.' ? "period" : std::string(1, c);
        key(name.c_str());
    }
}

void XClient::focus(Window w)
{
    XSetInputFocus(dpy_, w, RevertToParent, CurrentTime);
    XFlush(dpy_);
}

void XClient::closeWindow(Window w)
{
    sendProtocol(w, wmDelete_, CurrentTime);
}

void XClient::originOf(Window w, int& x, int& y)
{
    Window child;
    XTranslateCoordinates(dpy_, w, root_, 0, 0, &x, &y, &child);
}

std::vector<std::uint32_t> XClient::grab(int x, int y, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    // When no image comes back the result is empty, so check its size before indexing.
    XImage* image = XGetImage(dpy_, root_, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            pixels.push_back(std::uint32_t(XGetPixel(image, col, row)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

} // namespace soak
