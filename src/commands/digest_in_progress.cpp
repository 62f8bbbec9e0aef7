// SPDX-License-Identifier: MIT
#include "commands/digest_in_progress.h"

#include "commands/result_display.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

DigestInProgress::DigestInProgress(ResultDisplay& display, const QString& algorithm,
    const QString& path, std::optional<std::uint64_t> total)
    : display(display)
    , algorithm(algorithm)
    , path(path)
    , total(total)
    , outer(current)
    , started(Clock::now())
    , next_progress(started + PROGRESS_DELAY)
    // Only a GUI application has a cursor; the commands also run in programs without one.
    , busy_cursor(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (busy_cursor)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    current = this;
    tell_busy_changed();
    display.file_digest_running(true);
    // At once, so that the busy cursor and the way to stop reach the screen before the first
    // read.
    let_events_through();
}

DigestInProgress::~DigestInProgress()
{
    if (busy_cursor)
        QGuiApplication::restoreOverrideCursor();
    current = outer;
    tell_busy_changed();
    display.file_digest_running(false);
}

void DigestInProgress::stop()
{
    if (current)
        current->stop_source.request_stop();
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

void DigestInProgress::after_read(std::uint64_t bytes_read)
{
    const Clock::time_point now = Clock::now();
    if (now < next_events && !events_due.exchange(false, std::memory_order_relaxed))
        return;
    if (now >= next_progress)
        show_progress(bytes_read, now);
    let_events_through();
}

void DigestInProgress::show_progress(std::uint64_t bytes_read, Clock::time_point now)
{
    const ReadProgress progress { bytes_read, total,
        std::chrono::duration<double>(now - started).count() };
    display.show_progress(progress_line(algorithm, path, progress), percent_read(progress));
    next_progress = now + PROGRESS_INTERVAL;
}

void DigestInProgress::let_events_through()
{
    // Without a filter to hold it, the platform holds back the user's input (on X11 also the
    // window manager's close, on Wayland also the compositor's) and hands it over, in order, to
    // the event loop once the command has returned.
    QCoreApplication::processEvents(
        input_held ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    next_events = Clock::now() + EVENTS_INTERVAL;
}
