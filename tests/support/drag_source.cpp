// SPDX-License-Identifier: MIT
#include "drag_source.h"

#include "processes.h"
#include "x_tools.h"

#include <QTest>

DragSource::DragSource(const QStringList& urls)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    start_child(process, QStringLiteral(DRAG_SOURCE), urls);
}

DragSource::~DragSource()
{
    // A test that stops half-way must not leave the button held for the next one.
    if (pressed)
        xdo({ "mouseup", "1" });
    stop_child(process);
    if (QTest::currentTestFailed())
        qWarning("drag_source's standard error:\n%s", process.readAllStandardError().constData());
}

bool DragSource::show_window()
{
    const auto mapped = [&] {
        window = visible_windows(process.processId()).value(0);
        return !window.isEmpty() || process.state() == QProcess::NotRunning;
    };
    return QTest::qWaitFor(mapped, WAIT_MS) && !window.isEmpty();
}

QString DragSource::drag_to(QPoint screen)
{
    const QPoint start = geometry(window).center();
    pressed = true;
    // The first step onto the target enters it; the second asks again once it has answered.
    if (!xdo({ "mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown",
            "1", "mousemove", QString::number(screen.x()), QString::number(screen.y()), "mousemove",
            QString::number(screen.x() + 1), QString::number(screen.y() + 1) }))
        return {};
    return next_report("status ");
}

bool DragSource::release()
{
    pressed = !xdo({ "mouseup", "1" });
    return !pressed && !next_report("finished").isEmpty();
}

QString DragSource::next_report(const QString& kind)
{
    QString found;
    const auto reported = [&] {
        while (process.canReadLine()) {
            const QString line = QString::fromLatin1(process.readLine()).trimmed();
            if (line.startsWith(kind)) {
                found = line;
                return true;
            }
        }
        return process.state() == QProcess::NotRunning;
    };
    static_cast<void>(QTest::qWaitFor(reported, WAIT_MS));
    return found;
}
