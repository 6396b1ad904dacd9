// A small X client that drops files onto the window under the pointer, speaking the
// drag-and-drop protocol (XDND, version 5) as a file manager does: enter, position,
// drop, then hand the file list over when the target asks for it. Prints "dropped"
// when the target says it took the drop, "refused" otherwise.
// Usage: drop_files FILE...
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

Display* display;
Window source, target;

Atom atom(const char* name) { return XInternAtom(display, name, False); }

void send(const char* type, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
}

// The top-level window under the pointer that takes drops (no window manager: the
// program's own window).
Window dropTargetAt(int& x, int& y)
{
    Window root = DefaultRootWindow(display), child = 0, r;
    int wx, wy;
    unsigned mask;
    XQueryPointer(display, root, &r, &child, &x, &y, &wx, &wy, &mask);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (child && XGetWindowProperty(display, child, atom("XdndAware"), 0, 1, False, AnyPropertyType, &type, &format,
                                    &count, &after, &data) == Success && data) {
        XFree(data);
        return child;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    display = XOpenDisplay(nullptr);
    if (!display || argc < 2)
        return 2;
    std::string uris;
    for (int i = 1; i < argc; ++i)
        uris += std::string("file://") + argv[i] + "\r\n"; // plain paths: no characters to escape in the tests
    source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atom("XdndSelection"), source, CurrentTime);
    int x = 0, y = 0;
    target = dropTargetAt(x, y);
    if (!target) {
        std::printf("no drop target under the pointer\n");
        return 1;
    }
    const Atom uriList = atom("text/uri-list");
    send("XdndEnter", 5L << 24, long(uriList), 0, 0);
    send("XdndPosition", 0, (long(x) << 16) | y, CurrentTime, long(atom("XdndActionCopy")));

    bool dropped = false, accepted = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!XPending(display)) {
            struct timespec pause{0, 10'000'000};
            nanosleep(&pause, nullptr);
            continue;
        }
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == ClientMessage && e.xclient.message_type == atom("XdndStatus") && !dropped) {
            if (!(e.xclient.data.l[1] & 1)) {
                send("XdndLeave", 0, 0, 0, 0);
                break;
            }
            send("XdndDrop", 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (e.type == SelectionRequest) { // the target asks for the files
            XSelectionRequestEvent& req = e.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = req.requestor;
            reply.xselection.selection = req.selection;
            reply.xselection.target = req.target;
            reply.xselection.time = req.time;
            reply.xselection.property = None;
            if (req.target == uriList || req.target == atom("text/plain")) {
                XChangeProperty(display, req.requestor, req.property, req.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uris.data()), int(uris.size()));
                reply.xselection.property = req.property;
            }
            XSendEvent(display, req.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished")) {
            accepted = e.xclient.data.l[1] & 1;
            break;
        }
    }
    std::printf("%s\n", accepted ? "dropped" : "refused");
    XCloseDisplay(display);
    return 0;
}
