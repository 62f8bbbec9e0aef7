// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

struct wl_display;
struct wl_proxy;

// A pointer device that a test adds to a wlroots compositor (sway) through its virtual-pointer
// protocol, the way remote-desktop and automation tools drive it: the compositor routes its
// motion and buttons to clients as it would a mouse's.
class VirtualPointer {
public:
    // `socket` is the compositor's Wayland socket, by name or full path; `screen` the size of
    // its output, the range of absolute positions.
    VirtualPointer(const QString& socket, QSize screen);
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    // False when the compositor could not be reached or offers no virtual pointers.
    bool ready() const { return pointer != nullptr; }
    // Each sends one event and waits until the compositor has handled it; false on failure.
    bool move_to(QPoint screen_position);
    bool press();
    bool release();

private:
    bool button(bool pressed);
    bool sync();

    QSize screen;
    wl_display* display = nullptr;
    wl_proxy* registry = nullptr;
    wl_proxy* seat = nullptr;
    wl_proxy* manager = nullptr;
    wl_proxy* pointer = nullptr;
    unsigned time_ms = 0;
};
