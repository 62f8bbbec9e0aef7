// SPDX-License-Identifier: MIT
// Running the commands without the window: a display that records what they show, and what they
// write to the standard error stream.
#pragma once

#include "commands/result_display.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <unistd.h>

class RecordingDisplay : public ResultDisplay {
public:
    QString result = QStringLiteral(" ");
    QString info = QStringLiteral("earlier info");
    QString path = QStringLiteral("earlier path");
    QString spoken; // what a screen reader is told beyond what shows

    void set_result_text(const QString& text) override { result = text; }
    void set_info_line(const QString& text) override { info = text; }
    void set_path_line(const QString& text) override { path = text; }
    void spoken_as(const QString& sentence) override { spoken = sentence; }
};

// What `action` writes to the standard error stream while it runs.
template <typename Action> QByteArray standard_error_of(Action action)
{
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = ::dup(STDERR_FILENO);
    if (!capture || saved < 0 || ::dup2(::fileno(capture), STDERR_FILENO) < 0)
        qFatal("cannot capture the standard error stream");
    action();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QFile written;
    if (!written.open(capture, QIODevice::ReadOnly) || !written.seek(0))
        qFatal("cannot read the captured standard error stream");
    QByteArray text = written.readAll();
    written.close();
    std::fclose(capture);
    return text;
}
