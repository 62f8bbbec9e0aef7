// SPDX-License-Identifier: MIT
#pragma once

// The window's background panel, which draws the focus ring of the orange buttons: their own
// focus mark, a tint, is barely visible on orange.

#include <QList>
#include <QWidget>

// Focus rings are this thick, the panel's and the result box's.
inline constexpr int FOCUS_RING_WIDTH = 2;

// While one of the buttons it rings has the keyboard focus, an orange ring lies on the panel
// around it: outside the button, where it cannot touch the caption.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent);

    void ring_focus_of(QList<QWidget*> buttons);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<QWidget*> ringed;
};
