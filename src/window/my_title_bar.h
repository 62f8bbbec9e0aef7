// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>

class CommandGate;
class MyButton;
class ResultDisplay;
class QLabel;
class QMouseEvent;

// The window's own title bar: the name on the left, "?" and "x" on the right. Dragging the bar
// by its empty part moves the window; a press on the name or on a button does not. Its buttons
// run their commands through the window's `gate`, as every control of the window does.
class MyTitleBar : public QFrame {
    Q_OBJECT

public:
    MyTitleBar(QWidget* master, ResultDisplay& display, CommandGate& gate);

    void set_title(const QString& title);

    void on_press(QMouseEvent* event);
    void on_move(QMouseEvent* event);
    void on_release(QMouseEvent* event);
    // "?": blanks the info line and shows the about text in the result box.
    void on_other();

    // The bar's controls in the order that Tab reaches them: "?", then "x".
    QList<QWidget*> focus_order() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void set_colours(const char* bar, const char* label);

    ResultDisplay& display_;
    QString title;
    QLabel* title_label;
    MyButton* close_button;
    MyButton* other_button;
    // The pointer's offset from the bar's (and so the window's) top-left corner at the last press.
    int xwin = 0;
    int ywin = 0;
    bool dragging = false; // from a press on the bar's own surface to its release
};
