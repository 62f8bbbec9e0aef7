// SPDX-License-Identifier: MIT
#include "x_tools.h"

#include "processes.h"

#include <QRegularExpression>
#include <QTest>

#include <csignal>

bool xdo(const QStringList& arguments)
{
    const Run result = run(QStringLiteral("xdotool"), arguments);
    if (!result.ok)
        qWarning("xdotool %s: %s", qPrintable(arguments.join(u' ')), result.err.constData());
    return result.ok;
}

bool move_to(QPoint screen)
{
    return xdo({ "mousemove", QString::number(screen.x()), QString::number(screen.y()) });
}

bool click(QPoint screen)
{
    return xdo(
        { "mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1" });
}

bool type(const QString& text) { return xdo({ "type", "--delay", "10", "--", text }); }

QByteArray clipboard()
{
    return run(QStringLiteral("xclip"), { "-selection", "clipboard", "-o" }).out;
}

QImage screenshot()
{
    return QImage::fromData(run(QStringLiteral("import"), { "-window", "root", "png:-" }).out);
}

QRect geometry(const QString& window)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("xwininfo"), { "-id", window }).out);
    const auto field = [&](const char* name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s*(-?\\d+)").arg(name));
        return pattern.match(info).captured(1).toInt();
    };
    return { field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
        field("Height") };
}

QStringList visible_windows(qint64 pid)
{
    const QStringList arguments { "search", "--onlyvisible", "--pid", QString::number(pid) };
    const QByteArray out = run(QStringLiteral("xdotool"), arguments).out;
    return QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts);
}

// xclip stays in the foreground (-quiet), so that it can be ended here.
ClipboardOwner::ClipboardOwner(const QString& text)
    : text(text.toUtf8())
{
    start_child(process, QStringLiteral("xclip"), { "-selection", "clipboard", "-quiet" });
    process.write(this->text);
    process.closeWriteChannel();
}

ClipboardOwner::~ClipboardOwner()
{
    ::kill(static_cast<pid_t>(process.processId()), SIGCONT); // so that it can end
    stop_child(process);
}

void ClipboardOwner::hang() { ::kill(static_cast<pid_t>(process.processId()), SIGSTOP); }

bool ClipboardOwner::holds_text() const
{
    return QTest::qWaitFor([&] { return clipboard() == text; }, WAIT_MS);
}
