#include "frame_extents.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

namespace ui {

namespace {

// How long a window manager gets to answer; one that is running answers in a few
// milliseconds.
constexpr auto kAnswerTime = std::chrono::milliseconds(150);
constexpr auto kPollInterval = std::chrono::milliseconds(2);

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property, empty when it has none of that type.
std::vector<std::uint32_t> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const PropertyReply reply(
        xcb_get_property_reply(c, xcb_get_property(c, false, window, name, type, 0, 1024), nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// A window manager that follows the desktop conventions names a window of its own on
// the root window, and that window names itself: a name left behind by a manager that
// has ended names a window that no longer does.
bool windowManagerRuns(xcb_connection_t* c, xcb_window_t root, xcb_atom_t check)
{
    const std::vector<std::uint32_t> named = property(c, root, check, XCB_ATOM_WINDOW);
    return !named.empty() && property(c, named[0], check, XCB_ATOM_WINDOW) == named;
}

} // namespace

std::optional<QMargins> frameBeforeShowing(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers as an X11 application without a connection.
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (!windowManagerRuns(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK")))
        return QMargins(); // nothing frames the window
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<std::uint32_t> supported = property(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    // The manager works out the frame for the window's type and hints, which the
    // window already has, and writes it into the window's frame extents.
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = id;
    ask.type = request;
    xcb_send_event(c, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTime;
    do {
        const std::vector<std::uint32_t> e = property(c, id, extents, XCB_ATOM_CARDINAL);
        if (e.size() == 4) {
            // Left, right, top, bottom in the screen's pixels.
            const double ratio = window->devicePixelRatioF();
            auto px = [ratio](std::uint32_t v) { return int(std::ceil(v / ratio)); };
            return QMargins(px(e[0]), px(e[2]), px(e[1]), px(e[3]));
        }
        std::this_thread::sleep_for(kPollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

} // namespace ui
