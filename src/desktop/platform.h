// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class QWidget;

// Which display the program opens, decided before the application object exists: Qt ends the
// process with abort() when its platform plugin cannot open a display.
struct PlatformChoice {
    // The platform for Qt, exported as QT_QPA_PLATFORM; empty keeps the user's own choice.
    std::string platform;
    // Why no display can be opened, one line for standard error; empty when one can.
    std::string error;
};

// The user's QT_QPA_PLATFORM wins; otherwise an X server that answers (Xwayland included), so
// that the window is placed and moved as asked, and else a Wayland compositor.
PlatformChoice choose_platform();

// Exports the choice and returns true, or writes the reason to standard error and returns false.
bool apply_platform_choice(const PlatformChoice& choice);

// Whether Qt's Wayland client runs, whose teardown Qt 6.4 gets wrong in two ways. Its display
// waits for its event thread, which may stay blocked reading from the compositor, so the process
// could outlive its window. And hiding or destroying a window destroys the window's pending frame
// callback on this thread while the thread that delivers frame events may destroy the same
// callback, which now and then aborts the process in libwayland as the window closes.
bool teardown_is_unsafe();

// From now on a request to close `window` (its "x", the compositor's close) ends the event loop
// with status 0 and leaves the window as it is, for end_without_teardown.
void end_event_loop_on_close(QWidget& window);

// Ends the process at once with `status`, without Qt's teardown: for after the event loop has
// returned, when nothing is left to save. The compositor removes the window as the connection
// closes.
[[noreturn]] void end_without_teardown(int status);
