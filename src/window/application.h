// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <variant>

class QWidget;

// Settings of the whole application that every window relies on: its language (the system's),
// its names, which desktops use to match the window to its menu entry and icon, the window icon,
// its widget style, and Qt's settings files kept out of reach (keep_no_settings()). Call it once,
// after the QApplication exists and before the first control is created, as main() and the
// widget tests do.
void configure_application();

// From now on SIGTERM and SIGINT close `window` as its "x" does (close_on_termination_signals()),
// a file digest in progress letting the close through after its next read.
void close_on_signals(QWidget& window);

// What the command line asks the window to do at start-up (MainWindow::start_with()).
struct StartRequest {
    QString algorithm; // the name for the algorithm box; empty for its default
    QString file; // the file to choose and digest, in the form `fileloc` keeps; empty for none
    QString unreadable; // the file given that cannot be digested
    QString reason; // why, in the English the info line translates; empty when it can be
};

// Reads the command line, before any display is opened. --help and --version print to the
// standard output, a usage error and a file that cannot be digested to the standard error
// stream, one line each. The request, or the status to exit with at once: 0 after --help and
// --version, 2 after a usage error.
std::variant<StartRequest, int> read_command_line(int argc, const char* const argv[]);
