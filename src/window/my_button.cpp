// SPDX-License-Identifier: MIT
#include "window/my_button.h"

#include "window/layout.h"
#include "window/palette.h"

#include <QPainter>

namespace {

// The focus bar: this many pixels in from the button's sides and bottom, and this thick.
constexpr int FOCUS_BAR_INSET = 2;
constexpr int FOCUS_BAR_THICKNESS = 2;

} // namespace

MyButton::MyButton(QWidget* master, const QString& text)
    : QPushButton(text, master)
{
    // Reached with Tab; a click leaves the keyboard focus where the user was typing.
    setFocusPolicy(Qt::TabFocus);
    set_background(BUTTON_BACKGROUND);
}

void MyButton::on_enter(QEnterEvent*)
{
    hovered = true;
    set_background(BUTTON_BACKGROUND_HOVER);
}

void MyButton::on_leave(QEvent*)
{
    hovered = false;
    set_background(BUTTON_BACKGROUND);
}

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

void MyButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    const bool orange_block = hovered || isDown();
    QPainter(this).fillRect(FOCUS_BAR_INSET, height() - FOCUS_BAR_INSET - FOCUS_BAR_THICKNESS,
        width() - 2 * FOCUS_BAR_INSET, FOCUS_BAR_THICKNESS,
        QColor(QLatin1String(orange_block ? BUTTON_BACKGROUND : BUTTON_FOREGROUND)));
}

void MyButton::set_background(const char* colour)
{
    setStyleSheet(
        QStringLiteral("QPushButton { border: 0; padding: %5px %6px; color: %1; "
                       "background: %2; }"
                       "QPushButton:pressed { color: %3; background: %4; }"
                       // The focus bar stands in for the style's focus mark.
                       "QPushButton:focus { outline: none; }")
            .arg(BUTTON_FOREGROUND, colour, BUTTON_FOREGROUND_HOVER, BUTTON_BACKGROUND_HOVER)
            .arg(layout::TITLE_BUTTON_PADDING_Y)
            .arg(layout::TITLE_BUTTON_PADDING_X));
}
