// SPDX-License-Identifier: MIT
// One precise single-shot timer per notice, restarted on each copy.
#include "window/copy_notice.h"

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
