// SPDX-License-Identifier: MIT
// The programs a test starts: children that end with it, tools run to their end.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// Every wait is bounded by this; it is generous because the sanitizer build starts slowly.
constexpr int WAIT_MS = 10000;
// A desktop offers to end a program that leaves its liveness ping unanswered for 5 s; the
// program answers within this, even while it digests a long file.
constexpr int PONG_MS = 1000;

// A child that the kernel kills when the test dies, even by SIGKILL from a CTest timeout.
// `before_exec` runs in the child first, e.g. to give up root.
void start_child(QProcess& process, const QString& program, const QStringList& arguments,
    const std::function<void()>& before_exec = {});

// Ends a child started above, if it still runs: politely, then by force.
void stop_child(QProcess& process);

struct Run {
    bool ok = false;
    QByteArray out;
    QByteArray err;
};

// Runs a tool to its end (bounded by WAIT_MS); ok when it exited with status 0.
Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The first word of a digest tool's output for `bytes` ("<hex>  -" or "<hex>  (stdin)"), such
// as of {"sha256sum"} or {"rhash", "--sha3-512", "-"}; empty when the tool failed.
QByteArray reference_digest(const QStringList& command, const QByteArray& bytes);

// Which of the `tools` are not installed, as a test's failure message says it; empty when all
// are.
QString missing_tools(const QStringList& tools);
