// SPDX-License-Identifier: MIT
#pragma once

#include "text_field.h"

// The read-only result box, a control to press: a press of the first mouse button on its text,
// Space or the copy key (Ctrl+C) while it has the keyboard focus, and a screen reader's "Press"
// each emit pressed(). It has no caret and no selection, and it takes the focus only from Tab.
class ResultBox : public TextField {
    Q_OBJECT

public:
    explicit ResultBox(QWidget* parent = nullptr);

signals:
    void pressed();

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
