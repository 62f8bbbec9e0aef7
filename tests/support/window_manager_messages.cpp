// SPDX-License-Identifier: MIT
#include "window_manager_messages.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <poll.h>

WindowManagerMessages::WindowManagerMessages()
    : connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(connection))
        return;
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    protocols = atom("WM_PROTOCOLS");
    ping_atom = atom("_NET_WM_PING");
    delete_atom = atom("WM_DELETE_WINDOW");
    // Qt sends the pong to the root window for the clients that select its structure changes
    // or redirect its children; any client may take the first, only the window manager the
    // second.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

WindowManagerMessages::~WindowManagerMessages() { xcb_disconnect(connection); }

bool WindowManagerMessages::connected() const
{
    return xcb_connection_has_error(connection) == 0 && root != 0;
}

bool WindowManagerMessages::ping(const QString& window, uint32_t timestamp, int bound_ms)
{
    send(window, { ping_atom, timestamp, window.toUInt() });
    const int fd = xcb_get_file_descriptor(connection);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool pong = is_pong(event, window.toUInt(), timestamp);
            std::free(event);
            if (pong)
                return true;
        }
        const qint64 left = bound_ms - waited.elapsed();
        if (left <= 0 || xcb_connection_has_error(connection))
            return false;
        pollfd readable { fd, POLLIN, 0 };
        ::poll(&readable, 1, static_cast<int>(left));
    }
}

void WindowManagerMessages::close(const QString& window)
{
    send(window, { delete_atom, XCB_CURRENT_TIME, 0 });
}

xcb_atom_t WindowManagerMessages::atom(const char* name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

void WindowManagerMessages::send(const QString& window, std::array<uint32_t, 3> data)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window.toUInt();
    message.type = protocols;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// The pong is the ping sent back unchanged but for its window, the root window.
bool WindowManagerMessages::is_pong(
    const xcb_generic_event_t* event, uint32_t window, uint32_t timestamp) const
{
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return message->window == root && message->type == protocols
        && message->data.data32[0] == ping_atom && message->data.data32[1] == timestamp
        && message->data.data32[2] == window;
}
