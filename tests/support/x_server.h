// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// An Xvfb server of the test's own, on a display number it picks itself; stopped with the
// object.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts the server and waits until it takes clients; false when it did not start.
    bool start();
    bool running() const { return process.state() == QProcess::Running; }
    // ":N", once started.
    const QString& display() const { return display_; }
    // What the server wrote to its standard error stream, to tell why it did not start or ended.
    QByteArray errors() { return process.readAllStandardError(); }

private:
    QProcess process;
    QString display_;
};

// openbox managing the windows of $DISPLAY for as long as the object lives: placement, focus and
// the keyboard as a desktop's window manager gives them.
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Starts openbox with its configuration as installed and no session manager, and waits until
    // it manages the screen; false, with `errors()` saying why, when it does not.
    bool start();
    bool running() const { return process.state() == QProcess::Running; }
    QByteArray errors() { return process.readAllStandardError(); }

private:
    QProcess process;
};
