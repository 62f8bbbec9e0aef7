// SPDX-License-Identifier: MIT
#include "processes.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>

#include <sys/prctl.h>

void start_child(QProcess& process, const QString& program, const QStringList& arguments,
    const std::function<void()>& before_exec)
{
    process.setChildProcessModifier([before_exec] {
        if (before_exec)
            before_exec();
        // After any change of user, which clears it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process.start(program, arguments);
}

void stop_child(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(WAIT_MS)) {
        process.kill();
        process.waitForFinished(WAIT_MS);
    }
}

Run run(const QString& program, const QStringList& arguments, const QByteArray& input,
    const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    start_child(process, program, arguments);
    if (!process.waitForStarted(WAIT_MS))
        return { false, {}, process.errorString().toUtf8() };
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(WAIT_MS)) {
        process.kill();
        process.waitForFinished(WAIT_MS);
        return { false, process.readAllStandardOutput(), "timed out" };
    }
    return { process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
        process.readAllStandardOutput(), process.readAllStandardError() };
}

QByteArray reference_digest(const QStringList& command, const QByteArray& bytes)
{
    const Run result = run(command.front(), command.mid(1), bytes);
    return result.ok ? result.out.left(result.out.indexOf(' ')) : QByteArray();
}

QString missing_tools(const QStringList& tools)
{
    QStringList missing;
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    if (missing.isEmpty())
        return {};
    const char* pronoun = missing.size() == 1 ? "it" : "them";
    return "missing " + missing.join(u' ') + "; scripts/deps test installs " + pronoun;
}
