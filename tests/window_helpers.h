// SPDX-License-Identifier: MIT
// Reaching the window's controls by name and pressing them through the window, so that Qt's
// hit-testing decides which control gets the press.
#pragma once

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>

template <typename Control = QWidget> Control* control(const QWidget& root, const char* name)
{
    auto* found = root.findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// Shows `root` and waits until it is the active window, as the program's window is after
// start-up: typing then reaches the control that has the focus.
[[nodiscard]] inline bool show_active(QWidget& root)
{
    root.show();
    return QTest::qWaitForWindowActive(&root);
}

// Shows `root` and waits until it is on the screen, where the X server has placed and sized it.
[[nodiscard]] inline bool show_exposed(QWidget& root)
{
    root.show();
    return QTest::qWaitForWindowExposed(&root);
}

inline QPoint centre_of(const QWidget* widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

inline void click(const QWidget* widget)
{
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, centre_of(widget));
}

// Drops the file at `path` on the window's panel, as a file manager drops it: how a test chooses
// a file without the dialog. False when the window refused it.
[[nodiscard]] inline bool drop_file(const QWidget& root, const QString& path)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    const QPoint panel = root.rect().center();
    QDragEnterEvent enter(panel, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(root.windowHandle(), &enter);
    QDragMoveEvent move(panel, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(root.windowHandle(), &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(panel, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(root.windowHandle(), &drop);
    return drop.isAccepted();
}
