// SPDX-License-Identifier: MIT
#pragma once

// The rule of the "Copied to clipboard" notice's time on screen. The copy itself is a command
// (copytextbox), which only asks for the notice to show.

#include <QTimer>

#include <chrono>

class QLabel;

// The "Copied to clipboard" notice: shown on each copy and hidden 3000 ms after the most recent
// one, so a second click within the period keeps it up without a gap.
class CopyNotice {
public:
    static constexpr std::chrono::milliseconds VISIBLE { 3000 };

    // `visible` other than VISIBLE only where a test times the rule at another pace.
    explicit CopyNotice(QLabel& label, std::chrono::milliseconds visible = VISIBLE);
    void show();

private:
    QLabel& label_;
    QTimer hide_timer_;
};
