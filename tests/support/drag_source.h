// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

// The tests' own drag source (drag_source_program.cpp) on the X server of $DISPLAY: a small
// window that starts a drag of `urls` when pressed, as a file manager does, and reports what the
// target answers.
class DragSource {
public:
    explicit DragSource(const QStringList& urls);
    ~DragSource();
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    // Waits for the source's window to be mapped; false when it shows none.
    bool show_window();
    // Presses the source's window and drags to `screen`; the first answer of the window there,
    // such as "status <window> accepted copy", or empty when none came.
    QString drag_to(QPoint screen);
    // Releases the button there; true once the drag is over: dropped and answered, or cancelled.
    bool release();

private:
    QString next_report(const QString& kind);

    QProcess process;
    QString window;
    bool pressed = false;
};
