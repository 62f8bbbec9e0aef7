// SPDX-License-Identifier: MIT
#pragma once

#include "window/text_field.h"

// The read-only result box, a control to press: a press of the first mouse button on its text,
// Space or the copy key (Ctrl+C) while it has the keyboard focus, and a screen reader's "Press"
// each emit pressed(). It shows no caret and no selection, and it takes the focus only from Tab.
// For a screen reader it keeps a caret all the same, which the arrow keys, Home, End, Page Up and
// Page Down move, so that a digest can be read a character, a word or a line at a time.
class ResultBox : public TextField {
    Q_OBJECT

public:
    explicit ResultBox(QWidget* parent = nullptr);

    // The box's text exactly as shown, made once each time it changes.
    const QString& spoken_text() const { return spoken; }

signals:
    void pressed();
    void spell();

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString spoken;
};
