// SPDX-License-Identifier: MIT
#pragma once

// Settings of the whole application that every window relies on: its language (the system's),
// its names, which desktops use to match the window to its menu entry and icon, the window icon,
// its widget style, and Qt's settings files kept out of reach (keep_no_settings()). Call it once,
// after the QApplication exists and before the first control is created, as main() and the
// widget tests do.
void configure_application();
