// SPDX-License-Identifier: MIT
#include "shell/my_button.h"

#include "palette.h"

MyButton::MyButton(QWidget* master, const QString& text, std::function<void()> command)
    : QPushButton(text, master)
{
    // The button never takes keyboard focus, so clicking it leaves focus where it was.
    setFocusPolicy(Qt::NoFocus);
    set_background(BUTTON_BACKGROUND);
    // An empty `command` connects nothing, and the button then only changes colour.
    if (command)
        connect(this, &QPushButton::clicked, this, std::move(command));
}

// Hover and leave swap only the background; on_enter() and on_leave() are called from enterEvent()
// and leaveEvent() below.
void MyButton::on_enter(QEnterEvent*) { set_background(BUTTON_BACKGROUND_HOVER); }

void MyButton::on_leave(QEvent*) { set_background(BUTTON_BACKGROUND); }

void MyButton::enterEvent(QEnterEvent* event)
{
    on_enter(event);
    QPushButton::enterEvent(event);
}

void MyButton::leaveEvent(QEvent* event)
{
    on_leave(event);
    QPushButton::leaveEvent(event);
}

void MyButton::set_background(const char* colour)
{
    // The whole style sheet is replaced on each call, so the pressed colours are restated each
    // time and always use the hover background.
    setStyleSheet(
        QStringLiteral("QPushButton { border: 0; padding: 2px 5px; color: %1; "
                       "background: %2; }"
                       "QPushButton:pressed { color: %3; background: %4; }")
            .arg(BUTTON_FOREGROUND, colour, BUTTON_FOREGROUND_HOVER, BUTTON_BACKGROUND_HOVER));
}
