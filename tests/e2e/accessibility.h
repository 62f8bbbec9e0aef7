// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QRect>
#include <QString>

#include <optional>

// A control of a running program as assistive technology reaches it: through the AT-SPI
// accessibility bus that the desktop's session bus hands out. A screen reader's "press" is
// the one way to press a button where the compositor takes no injected input.
struct Accessible {
    QString service; // the program's connection on the accessibility bus
    QString path;
};

class AccessibilityBus {
public:
    // Connects to the accessibility bus of the session bus at `session_address`, starting it
    // through the session bus's activation when it is not yet running.
    explicit AccessibilityBus(const QString& session_address);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool connected() const { return bus.has_value() && bus->isConnected(); }
    // The control named `name` in the program with process id `pid`, once it shows there
    // (bounded by WAIT_MS).
    std::optional<Accessible> wait_for(qint64 pid, const QString& name) const;
    // Runs the control's first action, "Press" for a button.
    bool press(const Accessible& control) const;
    // The name of the control's action at `index`, as a screen reader lists it ("Press").
    QString action_name(const Accessible& control, int index) const;
    // The control's place in its window's coordinates.
    QRect extents_in_window(const Accessible& control) const;

private:
    std::optional<Accessible> find(
        const QString& service, const QString& path, const QString& name) const;

    QString session_name;
    QString bus_name;
    std::optional<QDBusConnection> bus;
};
