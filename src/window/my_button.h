// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

// The title bar's small flat button. While the pointer is over it, it turns into a plain orange
// block: the caption stays orange on an orange background. It draws no focus ring: while it has
// the keyboard focus a bar lies under its caption, orange on the dark button and dark on the
// orange block. The title bar wires it to its command through the window's CommandGate.
class MyButton : public QPushButton {
    Q_OBJECT

public:
    explicit MyButton(QWidget* master, const QString& text = QStringLiteral("x"));

    void on_enter(QEnterEvent* event);
    void on_leave(QEvent* event);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void set_background(const char* colour);

    bool hovered = false;
};
