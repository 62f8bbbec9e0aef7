// SPDX-License-Identifier: MIT
#include "commands/digest_in_progress.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <utility>
#include <vector>

namespace {

int digests = 0; // in progress; more than one only if a command ever digested inside another
// The commands that came while a file was being digested, in their order.
std::vector<std::function<void()>> waiting_commands;

} // namespace

DigestInProgress::DigestInProgress()
    // Only a GUI application has a cursor; the commands also run in programs without one.
    : busy_cursor(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    ++digests;
    if (busy_cursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // At once, so that the busy cursor reaches the screen before the first read.
    let_events_through();
}

DigestInProgress::~DigestInProgress()
{
    if (busy_cursor)
        QGuiApplication::restoreOverrideCursor();
    if (--digests > 0)
        return;
    // From the event loop, after the command that digested has shown its result.
    for (std::function<void()>& command : std::exchange(waiting_commands, {})) {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, std::move(command), Qt::QueuedConnection);
        else
            command();
    }
}

void DigestInProgress::after_read()
{
    if (Clock::now() >= next_events)
        let_events_through();
}

bool DigestInProgress::running() { return digests > 0; }

void DigestInProgress::let_events_through()
{
    // The platform holds back the user's input (on X11 also the window manager's close, on
    // Wayland also the compositor's), and hands it over, in order, to the event loop once the
    // command has returned.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    next_events = Clock::now() + EVENTS_INTERVAL;
}

std::function<void()> outside_digest(std::function<void()> command)
{
    return [command = std::move(command)] {
        if (DigestInProgress::running())
            waiting_commands.push_back(command);
        else
            command();
    };
}
