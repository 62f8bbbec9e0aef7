// SPDX-License-Identifier: MIT
#pragma once

#include <string>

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

// Qt's Wayland display waits at teardown for its event thread, which may stay blocked reading
// from the compositor, so the process could outlive its window.
bool teardown_may_hang();

// Ends the process at once with `status`, without Qt's teardown: for after the event loop has
// returned and the window is destroyed, when nothing is left to save.
[[noreturn]] void end_without_teardown(int status);
