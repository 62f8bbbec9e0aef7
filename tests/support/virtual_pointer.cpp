// SPDX-License-Identifier: MIT
#include "virtual_pointer.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstring>

namespace {

// The two interfaces of wlr-virtual-pointer-unstable-v1, version 1, written out as
// wayland-scanner would generate them: requests only, in the protocol's order.
extern const wl_interface virtual_pointer_interface;
const wl_interface* const no_types[] = { nullptr, nullptr, nullptr, nullptr, nullptr };
const wl_interface* const create_types[] = { &wl_seat_interface, &virtual_pointer_interface };
const wl_message pointer_requests[] = {
    { "motion", "uff", const_cast<const wl_interface**>(no_types) },
    { "motion_absolute", "uuuuu", const_cast<const wl_interface**>(no_types) },
    { "button", "uuu", const_cast<const wl_interface**>(no_types) },
    { "axis", "uuf", const_cast<const wl_interface**>(no_types) },
    { "frame", "", const_cast<const wl_interface**>(no_types) },
    { "axis_source", "u", const_cast<const wl_interface**>(no_types) },
    { "axis_stop", "uu", const_cast<const wl_interface**>(no_types) },
    { "axis_discrete", "uufi", const_cast<const wl_interface**>(no_types) },
    { "destroy", "", const_cast<const wl_interface**>(no_types) },
};
const wl_interface virtual_pointer_interface
    = { "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, nullptr };
const wl_message manager_requests[] = {
    { "create_virtual_pointer", "?on", const_cast<const wl_interface**>(create_types) },
};
const wl_interface manager_interface
    = { "zwlr_virtual_pointer_manager_v1", 1, 1, manager_requests, 0, nullptr };

enum PointerRequest : uint32_t { MOTION_ABSOLUTE = 1, BUTTON = 2, FRAME = 4, DESTROY = 8 };

struct Globals {
    wl_registry* registry;
    wl_proxy* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat
            = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, manager_interface.name) == 0)
        globals->manager
            = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &manager_interface, 1));
}

void on_global_remove(void*, wl_registry*, uint32_t) { }

const wl_registry_listener registry_listener = { on_global, on_global_remove };

} // namespace

VirtualPointer::VirtualPointer(const QString& socket, QSize screen_size)
    : screen(screen_size)
    , display(wl_display_connect(socket.toLocal8Bit().constData()))
{
    if (!display)
        return;
    Globals globals { wl_display_get_registry(display) };
    registry = reinterpret_cast<wl_proxy*>(globals.registry);
    wl_registry_add_listener(globals.registry, &registry_listener, &globals);
    if (wl_display_roundtrip(display) < 0)
        return;
    seat = globals.seat;
    manager = globals.manager;
    if (!manager)
        return;
    pointer = wl_proxy_marshal_flags(manager, 0, &virtual_pointer_interface, 1, 0, nullptr, seat);
    if (!sync()) {
        wl_proxy_destroy(pointer);
        pointer = nullptr;
    }
}

VirtualPointer::~VirtualPointer()
{
    if (pointer)
        wl_proxy_marshal_flags(pointer, DESTROY, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    for (wl_proxy* proxy : { manager, seat, registry })
        if (proxy)
            wl_proxy_destroy(proxy);
    if (display) {
        wl_display_roundtrip(display);
        wl_display_disconnect(display);
    }
}

bool VirtualPointer::move_to(QPoint screen_position)
{
    if (!pointer)
        return false;
    wl_proxy_marshal_flags(pointer, MOTION_ABSOLUTE, nullptr, 1, 0, time_ms += 10,
        static_cast<uint32_t>(screen_position.x()), static_cast<uint32_t>(screen_position.y()),
        static_cast<uint32_t>(screen.width()), static_cast<uint32_t>(screen.height()));
    wl_proxy_marshal_flags(pointer, FRAME, nullptr, 1, 0);
    return sync();
}

bool VirtualPointer::press() { return button(true); }

bool VirtualPointer::release() { return button(false); }

bool VirtualPointer::button(bool pressed)
{
    if (!pointer)
        return false;
    wl_proxy_marshal_flags(pointer, BUTTON, nullptr, 1, 0, time_ms += 10, uint32_t { BTN_LEFT },
        uint32_t { pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED });
    wl_proxy_marshal_flags(pointer, FRAME, nullptr, 1, 0);
    return sync();
}

// The compositor handles requests in order: once it answers the round trip, it has handled
// everything sent before.
bool VirtualPointer::sync() { return wl_display_roundtrip(display) >= 0; }
