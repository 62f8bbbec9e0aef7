// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QDBusMessage;

// A control of a running program as assistive technology reaches it: through the AT-SPI
// accessibility bus that the desktop's session bus hands out. A screen reader's "press" is
// the one way to press a button where the compositor takes no injected input.
struct Accessible {
    QString service; // the program's connection on the accessibility bus
    QString path;
};

// AT-SPI's roles (ATSPI_ROLE_*) of the controls the tests look for by name and role.
enum class Role : uint {
    any = 0,
    progress_bar = 42,
    push_button = 43,
    text = 61, // an editable text field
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
    // (bounded by WAIT_MS); with a `role`, the first so named that has it, such as the button
    // "Open" of the window "Open". A null `name` takes any name.
    std::optional<Accessible> wait_for(
        qint64 pid, const QString& name, Role role = Role::any) const;
    // Runs the control's first action, "Press" for a button.
    bool press(const Accessible& control) const;
    // The name of the control's action at `index`, as a screen reader lists it ("Press").
    QString action_name(const Accessible& control, int index) const;
    // Gives the control the keyboard focus, as a screen reader moves it.
    bool focus(const Accessible& control) const;
    // Replaces the text of an editable control, as a screen reader's user enters it.
    bool set_text(const Accessible& control, const QString& text) const;
    // The control's place in its window's coordinates.
    QRect extents_in_window(const Accessible& control) const;
    // The control's name, description, role and text as a screen reader reads them now.
    QString name(const Accessible& control) const;
    QString description(const Accessible& control) const;
    QString role_name(const Accessible& control) const; // "push button", "notification"
    QString text(const Accessible& control) const;
    // Whether the control's state set holds AT-SPI's busy state, asked of the program now.
    bool busy(const Accessible& control) const;
    // The names under `control` that a screen reader can reach now, depth first: what a list
    // or a tree shows, in its order.
    QStringList names_under(const Accessible& control) const;
    // Whether the control is on the screen now (AT-SPI's showing state).
    bool showing(const Accessible& control) const;
    // The value of a control that has one, such as a progress bar's.
    std::optional<double> value(const Accessible& control) const;

private:
    std::optional<Accessible> find(
        const QString& service, const QString& path, const QString& name, Role role) const;
    QString text_property(const Accessible& control, const QString& property) const;
    QStringList children(const Accessible& control) const;

    friend class AccessibilityEvents;
    QString session_name;
    QString bus_name;
    std::optional<QDBusConnection> bus;
};

// An event a program told on the accessibility bus, with its source's name and description as
// they were when it arrived.
struct AccessibilityEvent {
    Accessible source;
    QString kind; // "StateChanged", "TextCaretMoved"
    QString detail; // "showing" of a StateChanged
    int detail1 = 0; // 1 for a state set, 0 for one cleared; a caret's offset
    QString name;
    QString description;
};

// The events that a screen reader registers for, which makes programs tell them, such as
// "object:state-changed:showing" and "object:text-caret-moved", each as it arrives.
class AccessibilityEvents : public QObject {
    Q_OBJECT

public:
    // False `listening()` when the registry refused one of the `kinds`.
    AccessibilityEvents(const AccessibilityBus& bus, const QStringList& kinds);

    bool listening() const { return registered; }
    std::vector<AccessibilityEvent> heard;

private slots:
    void arrived(const QDBusMessage& message);

private:
    const AccessibilityBus& bus;
    bool registered = true;
};
