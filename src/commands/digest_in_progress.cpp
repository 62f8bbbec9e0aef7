// SPDX-License-Identifier: MIT
#include "commands/digest_in_progress.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

DigestInProgress::DigestInProgress()
    // Only a GUI application has a cursor; the commands also run in programs without one.
    : busy_cursor(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (busy_cursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++digests;
    tell_busy_changed();
    // At once, so that the busy cursor reaches the screen before the first read.
    let_events_through();
}

DigestInProgress::~DigestInProgress()
{
    if (busy_cursor)
        QGuiApplication::restoreOverrideCursor();
    --digests;
    tell_busy_changed();
}

// A window's accessible state reads running(). Qt 6.4's AT-SPI bridge answers it when asked but
// passes no change of it on as an event; other bridges may.
void DigestInProgress::tell_busy_changed()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QAccessible::State busy;
    busy.busy = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QAccessibleStateChangeEvent changed(window, busy);
        QAccessible::updateAccessibility(&changed);
    }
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
