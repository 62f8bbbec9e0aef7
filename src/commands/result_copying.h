// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>

class QLabel;
class QString;

// The "Copied to clipboard" notice: shown on each copy and hidden 3000 ms after the most recent
// one, so a second click within the period keeps it up without a gap.
class CopyNotice {
public:
    static constexpr int VISIBLE_MS = 3000;

    explicit CopyNotice(QLabel& label);
    void show();

private:
    QLabel& label_;
    QTimer hide_timer_;
};

// A click on the result box: puts `content` and one line feed on the system clipboard, lets the
// change take effect, then shows the notice.
void copytextbox(const QString& content, CopyNotice& notice);
