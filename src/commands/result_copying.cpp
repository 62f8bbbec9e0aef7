// SPDX-License-Identifier: MIT
#include "commands/result_copying.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

CopyNotice::CopyNotice(QLabel& label, std::chrono::milliseconds visible)
    : label_(label)
{
    hide_timer_.setSingleShot(true);
    // A coarse timer, Qt's default, may fire up to 5 % (150 ms) early.
    hide_timer_.setTimerType(Qt::PreciseTimer);
    hide_timer_.setInterval(visible);
    QObject::connect(&hide_timer_, &QTimer::timeout, &label_, &QLabel::hide);
}

void CopyNotice::show()
{
    // Shown anew on each copy: a screen reader speaks a notification as it shows, so a copy
    // while the notice is up is told too.
    label_.hide();
    label_.show();
    label_.raise();
    hide_timer_.start(); // restarting drops the earlier click's deadline
}

void copytextbox(const QString& content, CopyNotice& notice)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(content + u'\n');
    // The clipboard change and any redraw still waiting take effect before the notice shows,
    // so the notice never appears ahead of what it announces. The user's input waits, as during
    // a digest: a click or key handled here would run in the middle of the copy.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    notice.show();
}
