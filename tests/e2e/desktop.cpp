// What the end-to-end scripts need of a desktop beyond xdotool:
//   desktop panel HEIGHT   a panel along the bottom of the screen that the window
//                          manager keeps windows off; runs until it is ended
//   desktop workarea       the area left free for windows: "X Y WIDTH HEIGHT" (the whole
//                          screen where no window manager says otherwise)
//   desktop frame WINDOW   the frame the window manager put around a window:
//                          "LEFT RIGHT TOP BOTTOM" ("0 0 0 0" without one)
//   desktop place WINDOW   where a window's client area lies on the screen: "X Y WIDTH
//                          HEIGHT" (xdotool adds the offset in the frame once more)
//   desktop close WINDOW   asks the window manager to close a window, as its close
//                          button does (_NET_CLOSE_WINDOW)
//   desktop stacking       the managed windows from bottom to top, one a line
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

Display* display;

Atom atom(const char* name) { return XInternAtom(display, name, False); }

// A property of 32-bit items of `type`, at most `most` of them; none where it is missing.
std::vector<long> longs(Window window, const char* name, Atom type, long most)
{
    Atom actual;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, window, atom(name), 0, most, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        actual == type && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data)
        XFree(data);
    return values;
}

std::vector<long> cardinals(Window window, const char* name) { return longs(window, name, XA_CARDINAL, 64); }

std::vector<long> windows(Window window, const char* name) { return longs(window, name, XA_WINDOW, 1024); }

int panel(int height)
{
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen), bottom = DisplayHeight(display, screen);
    const Window w = XCreateSimpleWindow(display, RootWindow(display, screen), 0, bottom - height, unsigned(width),
                                         unsigned(height), 0, 0, 0x404060);
    const Atom dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(display, w, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    // Left, right, top, bottom; then the start and end of each strip along its edge.
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(display, w, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(display, w, atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    XMapWindow(display, w);
    XFlush(display);
    for (XEvent e;;)
        XNextEvent(display, &e);
}

} // namespace

int main(int argc, char** argv)
{
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    if (argc == 3 && std::strcmp(argv[1], "panel") == 0)
        return panel(std::atoi(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "workarea") == 0) {
        std::vector<long> area = cardinals(RootWindow(display, screen), "_NET_WORKAREA");
        if (area.size() < 4)
            area = {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
        std::printf("%ld %ld %ld %ld\n", area[0], area[1], area[2], area[3]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "frame") == 0) {
        std::vector<long> frame = cardinals(Window(std::strtoul(argv[2], nullptr, 0)), "_NET_FRAME_EXTENTS");
        if (frame.size() < 4)
            frame = {0, 0, 0, 0};
        std::printf("%ld %ld %ld %ld\n", frame[0], frame[1], frame[2], frame[3]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "place") == 0) {
        const Window window = Window(std::strtoul(argv[2], nullptr, 0));
        XWindowAttributes a;
        int x = 0, y = 0;
        Window child;
        if (!XGetWindowAttributes(display, window, &a)
            || !XTranslateCoordinates(display, window, RootWindow(display, screen), 0, 0, &x, &y, &child))
            return 1;
        std::printf("%d %d %d %d\n", x, y, a.width, a.height);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = Window(std::strtoul(argv[2], nullptr, 0));
        e.xclient.message_type = atom("_NET_CLOSE_WINDOW");
        e.xclient.format = 32;
        e.xclient.data.l[1] = 2; // from a pager or the like: the user's own request
        XSendEvent(display, RootWindow(display, screen), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(display);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "stacking") == 0) {
        for (long window : windows(RootWindow(display, screen), "_NET_CLIENT_LIST_STACKING"))
            std::printf("%ld\n", window);
        return 0;
    }
    std::fprintf(stderr, "usage: %s panel HEIGHT | workarea | frame WINDOW | place WINDOW | close WINDOW | stacking\n",
                 argv[0]);
    return 2;
}
