// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

// What a window manager sends a window it manages, on a connection of the test's own to the X
// server of $DISPLAY: the liveness ping, answered by a pong to the root window, and the close
// request.
class WindowManagerMessages {
public:
    WindowManagerMessages();
    ~WindowManagerMessages();
    WindowManagerMessages(const WindowManagerMessages&) = delete;
    WindowManagerMessages& operator=(const WindowManagerMessages&) = delete;

    bool connected() const;
    // Sends _NET_WM_PING with `timestamp` and waits up to `bound_ms` for the window's pong.
    bool ping(const QString& window, uint32_t timestamp, int bound_ms);
    // Asks the window to close, as a window manager's close button does.
    void close(const QString& window);

private:
    xcb_atom_t atom(const char* name);
    void send(const QString& window, std::array<uint32_t, 3> data);
    bool is_pong(const xcb_generic_event_t* event, uint32_t window, uint32_t timestamp) const;

    xcb_connection_t* connection;
    xcb_window_t root = 0;
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t ping_atom = XCB_ATOM_NONE;
    xcb_atom_t delete_atom = XCB_ATOM_NONE;
};
