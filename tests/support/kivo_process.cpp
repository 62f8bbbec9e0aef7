// SPDX-License-Identifier: MIT
#include "kivo_process.h"

#include "processes.h"

#include <QTest>

KivoProcess::KivoProcess(const QStringList& settings, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    // Kivo in its source texts, whatever the locale the tests run in.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    start_child(process, QStringLiteral(KIVO_BINARY), arguments);
}

KivoProcess::~KivoProcess()
{
    const bool ended_early = !running();
    stop_child(process);
    if (!QTest::currentTestFailed())
        return;
    if (ended_early)
        qWarning("kivo had ended: %s, status %d",
            process.exitStatus() == QProcess::CrashExit ? "crashed" : "exited", process.exitCode());
    else
        qWarning("kivo was stopped");
    qWarning("kivo's standard error:\n%s", process.readAllStandardError().constData());
}

std::optional<qint64> KivoProcess::wait_for_end(const QElapsedTimer& since)
{
    if (!process.waitForFinished(WAIT_MS))
        return std::nullopt;
    return since.elapsed();
}

bool KivoProcess::ended_well() const
{
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
