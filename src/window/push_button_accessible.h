// SPDX-License-Identifier: MIT
#pragma once

// The window's push buttons to assistive technology: as Qt shows any push button, but each
// "Press" clicks once, 100 ms later. Qt's own press animates the click, which happens 100 ms later
// too, but a second press within those 100 ms restarts the animation: of two presses made while
// a file is digested, whose calls arrive in one pass of events, only one clicked. Installed once;
// it serves only the push buttons of the main window.
void press_push_buttons_once_each();
