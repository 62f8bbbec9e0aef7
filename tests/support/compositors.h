// SPDX-License-Identifier: MIT
// Headless Wayland compositors for the tests, each with its own socket and runtime folder, and
// the session bus a desktop session gives its programs. Each stops with its object.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTime>

#include <map>
#include <optional>

#include <pwd.h>

// The size of each compositor's one output.
inline constexpr QSize SCREEN { 1024, 768 };

// A session bus of its own, through which the program finds the accessibility bus.
class SessionBus {
public:
    // `folder` is the session's runtime folder: its socket goes there, and the accessibility
    // bus's.
    explicit SessionBus(const QString& folder);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    QString address; // empty when the bus did not start
    QProcess process;
};

// A headless weston, with Xwayland when asked. It runs as the test's user.
class Weston {
public:
    explicit Weston(bool xwayland);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    QString log() const;

    QTemporaryDir runtime;
    QProcess process;
    QString socket; // the full path; empty when weston did not start
    QString x_display; // ":N" of its Xwayland
};

// The user sway runs as: sway refuses root, so root hands it to "nobody".
std::optional<passwd> sway_user();

// A headless sway with a virtual pointer's worth of input: windows float, so that they keep
// their size and the title bar can move them; no borders, so a window's rectangle is its
// surface.
class Sway {
public:
    explicit Sway(const passwd& user);
    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    // Where the window of `pid` stays: sway reports where it will show a new window before a busy
    // machine has it there, so this waits until two reports a moment apart agree. Empty when
    // sway shows no such window.
    QRect settled_window_of(qint64 pid) const;
    // Where sway shows the window of the process `pid`; empty while it shows none.
    QRect window_of(qint64 pid) const;

    QTemporaryDir runtime;
    QProcess process;
    QString socket; // the Wayland socket's full path; empty when sway did not start
    QString ipc_socket;
};

// mutter's log lines of a ping sent and of its pong, each with the time of day.
struct Ping {
    QTime sent;
    QTime answered; // null while unanswered
};

// A headless mutter, GNOME's compositor, on a session bus of its own. It logs each ping it
// sends a window and each pong, with the time of day (MUTTER_DEBUG=ping).
class Mutter {
public:
    Mutter();
    ~Mutter();
    Mutter(const Mutter&) = delete;
    Mutter& operator=(const Mutter&) = delete;

    QString log() const;
    // The pings in `log`, a part of mutter's log, by serial.
    static std::map<uint, Ping> pings_in(const QString& log);

    QTemporaryDir runtime;
    SessionBus session;
    QProcess process;
    QString socket; // the full path; empty when mutter did not start
};

// A pointer that moves as GNOME's remote desktop moves it: a session of mutter's remote desktop
// service on the session bus, which lives as long as this connection to the bus.
class RemoteDesktopPointer {
public:
    explicit RemoteDesktopPointer(const QString& session_address);
    ~RemoteDesktopPointer();
    RemoteDesktopPointer(const RemoteDesktopPointer&) = delete;
    RemoteDesktopPointer& operator=(const RemoteDesktopPointer&) = delete;

    bool ready() const { return !session.isEmpty(); }
    // Moves the pointer by (dx, dy); the screen's edges stop it.
    bool move_by(double dx, double dy);

private:
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
        const QVariantList& arguments = {});

    QString bus_name;
    QDBusConnection bus;
    QString session;
};
