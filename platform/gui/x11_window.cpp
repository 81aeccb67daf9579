#include "platform/gui/x11_window.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace kv::x11 {

namespace {

// How long the window manager may take to answer a frame request.
constexpr std::chrono::milliseconds kAnswerWait(1000);

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_connection_t* connection() {
    if (qGuiApp == nullptr)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    const auto reply = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Atoms {
    xcb_atom_t supported;
    xcb_atom_t frameExtents;
    xcb_atom_t requestFrameExtents;
    xcb_atom_t wmName;
    xcb_atom_t utf8String;
    xcb_atom_t wmState;
};

// The program has one X connection, Qt's.
const Atoms& atoms(xcb_connection_t* c) {
    static const Atoms known{intern(c, "_NET_SUPPORTED"),
                             intern(c, "_NET_FRAME_EXTENTS"),
                             intern(c, "_NET_REQUEST_FRAME_EXTENTS"),
                             intern(c, "_NET_WM_NAME"),
                             intern(c, "UTF8_STRING"),
                             intern(c, "WM_STATE")};
    return known;
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window) {
    const auto reply = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the running window manager lists `atom` among the hints it supports.
bool supports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atoms(c).supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(list, list + count, atom) != list + count;
}

// Whether a window manager manages the window now: it keeps WM_STATE Normal (1) or Iconic (3)
// on every window it manages and drops it, or sets Withdrawn (0), when it lets one go.
bool managed(xcb_connection_t* c, xcb_window_t window) {
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atoms(c).wmState, atoms(c).wmState, 0, 2), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return false;
    std::uint32_t state = 0;
    std::memcpy(&state, xcb_get_property_value(reply.get()), sizeof state);
    return state == 1 || state == 3;
}

// The window's _NET_FRAME_EXTENTS: left, right, top and bottom, as the window manager set them.
std::optional<QMargins> readExtents(xcb_connection_t* c, xcb_window_t window) {
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atoms(c).frameExtents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    std::uint32_t v[4];
    std::memcpy(v, xcb_get_property_value(reply.get()), sizeof v);
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

void requestExtents(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atoms(c).requestFrameExtents;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

}  // namespace

std::optional<QMargins> frameExtents(QWidget* window) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr || !window->isWindow())
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    if (root == XCB_WINDOW_NONE || !supports(c, root, atoms(c).frameExtents))
        return std::nullopt;
    // A managed window's extents are those of its frame. A hidden one may still carry those of
    // an earlier showing, or the zeros a window manager leaves when it lets a window go: they
    // go before the window manager is asked. A window about to be framed keeps what it carries
    // (the window manager may be setting it just now): the answer to an earlier question counts.
    const bool hidden = !window->isVisible();
    if (managed(c, id)) {
        if (auto extents = readExtents(c, id))
            return extents;
    } else if (hidden) {
        xcb_delete_property(c, id, atoms(c).frameExtents);
    } else if (auto extents = readExtents(c, id); extents && !extents->isNull()) {
        return extents;
    }
    if (!supports(c, root, atoms(c).requestFrameExtents))
        return std::nullopt;
    requestExtents(c, root, id);
    // The answer is a property of our own window; its event goes to Qt, so it is polled for.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        if (auto extents = readExtents(c, id); extents && (hidden || !extents->isNull()))
            return extents;
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void clearWindowName(QWidget* window) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr)
        return;
    const auto id = xcb_window_t(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms(c).wmName, atoms(c).utf8String, 8, 0,
                        nullptr);
    xcb_flush(c);
}

bool displayConnectionBroken() {
    xcb_connection_t* c = connection();
    return c != nullptr && xcb_connection_has_error(c) != 0;
}

}  // namespace kv::x11
