// SPDX-License-Identifier: MIT
#include "x_server.h"

#include "processes.h"

#include <QTest>

XServer::~XServer() { stop_child(process); }

bool XServer::start()
{
    // The server writes the display number to standard output once it takes clients.
    start_child(process, QStringLiteral("Xvfb"),
        { "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            // Without it the server resets each time its last client leaves, and a program
            // started during the reset finds no display.
            "-noreset" });
    const bool answered = QTest::qWaitFor(
        [&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, WAIT_MS);
    const QByteArray number = answered ? process.readLine().trimmed() : QByteArray();
    if (number.isEmpty())
        return false;
    display_ = QString::fromLatin1(":" + number);
    return true;
}

WindowManager::~WindowManager() { stop_child(process); }

bool WindowManager::start()
{
    // Once, beside other desktops' tests, openbox ended at start without a word: it gets a
    // second start then, and what ended the first is told.
    for (int attempt = 0; attempt < 2; ++attempt) {
        start_child(process, QStringLiteral("openbox"), { "--sm-disable" });
        // A window manager announces itself on the root window once it manages the screen.
        const auto managing = [&] {
            return run(QStringLiteral("xprop"), { "-root", "_NET_SUPPORTING_WM_CHECK" })
                       .out.contains("window id")
                || process.state() == QProcess::NotRunning;
        };
        if (QTest::qWaitFor(managing, WAIT_MS) && process.state() == QProcess::Running)
            return true;
        if (process.state() == QProcess::Running)
            return false; // alive, but managing nothing: no second start would mend that
        qWarning("openbox ended at start (%s %d): %s",
            process.exitStatus() == QProcess::CrashExit ? "signal or crash" : "exit status",
            process.exitCode(), process.readAllStandardError().constData());
    }
    return false;
}
