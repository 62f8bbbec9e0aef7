// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>

#include <chrono>

class QLabel;
class QString;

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

// A click on the result box: puts `content` and one line feed on the system clipboard, lets the
// change take effect, then shows the notice.
void copytextbox(const QString& content, CopyNotice& notice);
