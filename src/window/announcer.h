// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// What the window tells a screen reader that is not a line on the screen: a result as one short
// sentence, a digest spelt on request. Qt 6.4 has no way to hand a screen reader a sentence; it
// speaks a notification as it shows, by its name. So each sentence is a notification shown anew,
// one of no size that draws nothing: no line on the screen is named by what it does not show.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    // Has `sentence` spoken now; the empty text says nothing.
    void say(const QString& sentence);
};
