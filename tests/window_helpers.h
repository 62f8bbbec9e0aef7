// SPDX-License-Identifier: MIT
// Reaching the window's controls by name and pressing them through the window, so that Qt's
// hit-testing decides which control gets the press.
#pragma once

#include <QTest>
#include <QWidget>

template <typename Control = QWidget> Control* control(const QWidget& root, const char* name)
{
    auto* found = root.findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

inline QPoint centre_of(const QWidget* widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

inline void click(const QWidget* widget)
{
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, centre_of(widget));
}
