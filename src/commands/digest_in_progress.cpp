// SPDX-License-Identifier: MIT
#include "commands/digest_in_progress.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

DigestInProgress::DigestInProgress()
    // Only a GUI application has a cursor; the commands also run in programs without one.
    : busy_cursor(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (busy_cursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // At once, so that the busy cursor reaches the screen before the first read.
    let_events_through();
}

DigestInProgress::~DigestInProgress()
{
    if (busy_cursor)
        QGuiApplication::restoreOverrideCursor();
}

void DigestInProgress::after_read()
{
    if (Clock::now() >= next_events)
        let_events_through();
}

void DigestInProgress::let_events_through()
{
    // The platform holds back the user's input (on X11 also the window manager's close, on
    // Wayland also the compositor's), and hands it over, in order, to the event loop once the
    // command has returned.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    next_events = Clock::now() + EVENTS_INTERVAL;
}
