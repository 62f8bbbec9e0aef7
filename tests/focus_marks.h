// SPDX-License-Identifier: MIT
// Reading a control's focus mark from grabbed images of the window, and its contrast as WCAG 2
// defines it: (L1 + 0.05) / (L2 + 0.05) of the two colours' relative luminances.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <cmath>

inline double relative_luminance(QColor colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green())
        + 0.0722 * linear(colour.blue());
}

inline double contrast(QColor a, QColor b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct FocusMark {
    QList<QPoint> pixels; // window pixels that the focus changes
    QRect bounds; // around all of them
    double against_unfocused = 0; // the least contrast of a mark pixel with its unfocused look
    double against_surroundings = 0; // ... with a neighbouring pixel outside the mark
};

// What giving `control` the keyboard focus changes in the window, compared with the window
// without any focus. The window must be shown; the focus is left on `control`.
inline FocusMark focus_mark(QWidget& root, QWidget* control)
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    const QImage unfocused = root.grab().toImage();
    control->setFocus(Qt::OtherFocusReason);
    const QImage focused = root.grab().toImage();

    FocusMark mark;
    const auto in_mark = [&](QPoint p) { return focused.pixel(p) != unfocused.pixel(p); };
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (in_mark({ x, y }))
                mark.pixels << QPoint(x, y);
    if (mark.pixels.isEmpty())
        return mark;
    mark.against_unfocused = mark.against_surroundings = 21; // the most there is: black on white
    for (const QPoint p : mark.pixels) {
        mark.bounds |= QRect(p, QSize(1, 1));
        const QColor colour = focused.pixelColor(p);
        mark.against_unfocused
            = std::min(mark.against_unfocused, contrast(colour, unfocused.pixelColor(p)));
        for (const QPoint step : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
            const QPoint next = p + step;
            if (focused.rect().contains(next) && !in_mark(next))
                mark.against_surroundings = std::min(
                    mark.against_surroundings, contrast(colour, focused.pixelColor(next)));
        }
    }
    return mark;
}
