// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// The program built here, started as a desktop session starts it: with no display but those
// its `settings` name, and its own runtime and configuration folders, also its working folder,
// where a crash would leave its core file.
class KivoProcess {
public:
    // `settings` are NAME=value pairs, set once the display variables are cleared; `arguments`
    // its command line.
    explicit KivoProcess(const QStringList& settings, const QStringList& arguments = {});
    // Stops the program if it still runs; after a failed test, tells how it ended and what it
    // wrote to its standard error stream.
    ~KivoProcess();
    KivoProcess(const KivoProcess&) = delete;
    KivoProcess& operator=(const KivoProcess&) = delete;

    bool running() const { return process.state() != QProcess::NotRunning; }
    // Waits for the end; the time from `since`, or nothing if it did not end within WAIT_MS.
    std::optional<qint64> wait_for_end(const QElapsedTimer& since);
    bool ended_well() const;

    QTemporaryDir home;
    QProcess process;
};
