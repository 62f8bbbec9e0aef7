// SPDX-License-Identifier: MIT
// Reaching the window's controls by name and pressing them through the window, so that Qt's
// hit-testing decides which control gets the press.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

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

// Presses "open" and runs `answer` on the modal dialog once it shows; `answer` closes it.
// Returns whether the dialog appeared.
inline bool with_dialog(const QWidget& root, const std::function<void(QFileDialog&)>& answer)
{
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        answer(*dialog);
    });
    QTimer give_up; // closes dialogs that stay unanswered, so the test fails instead of hanging
    QObject::connect(&give_up, &QTimer::timeout, [&give_up] {
        give_up.setInterval(500);
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    poll.start();
    give_up.start(10000);
    click(control(root, "btnopenfile"));
    return answered;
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

// Whether a file digest is in progress: it shows the busy cursor from its start to its end.
inline bool busy_cursor_shows()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Runs `action` once, from the first pass of events inside the next file digest.
template <typename Action> void inside_next_digest(QObject& context, Action action)
{
    auto* timer = new QTimer(&context);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        if (!busy_cursor_shows())
            return;
        timer->deleteLater();
        timer->stop();
        action();
    });
    timer->start();
}
