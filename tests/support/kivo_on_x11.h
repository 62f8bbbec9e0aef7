// SPDX-License-Identifier: MIT
// The program in the X server of $DISPLAY, driven as a person would drive it: its window found
// by its process, its controls pressed at their places on the screen.
#pragma once

#include "kivo_process.h"
#include "x_tools.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// Where the window shows, and screen points of what the tests press there: the middle of each
// control, in window coordinates.
inline constexpr QPoint ORIGIN { 200, 200 };
inline constexpr QSize WINDOW_SIZE { 400, 240 };
inline constexpr QPoint OPEN_BUTTON { 360, 43 };
inline constexpr QPoint TEXT_BUTTON { 360, 139 };
inline constexpr QPoint FILE_BUTTON { 290, 139 };
inline constexpr QPoint COMBO_TEXT { 30, 139 };
inline constexpr QPoint COMBO_ARROW { 72, 139 };
inline constexpr QPoint RESULT_BOX { 200, 190 };
// A point of the input field, below its first line.
inline constexpr QPoint INPUT_FIELD { 200, 90 };
// A point of the bare panel. Where no window manager runs, the X server gives the keyboard to
// the window under the pointer; the pointer rests here while the test types.
inline constexpr QPoint PANEL { 200, 125 };
// Off the window, so that no control shows its hover look on a screenshot.
inline constexpr QPoint AWAY { 1000, 700 };

class KivoOnX11 : public KivoProcess {
public:
    explicit KivoOnX11(const QStringList& arguments = {});

    // The program's mapped windows: the main window, and an open list or dialog when one shows.
    QStringList visible_windows() const;
    // Waits for the main window to be mapped; false when the program shows none or dies first.
    bool show_window();
    // Waits for a second window (the open list or the dialog) to be mapped; its id, or empty.
    QString wait_for_other_window() const;
    // Waits until the main window is the program's only one again.
    bool wait_until_alone() const;

    QString window; // the main window's id, once shown
};

// Presses the result box and returns what then reached the clipboard: the first new text, or
// after the time bound whatever the clipboard holds.
QByteArray copy_result(QPoint origin = ORIGIN);
// Opens the drop-down list with the pointer and picks the entry at `row` with the keyboard.
bool choose_algorithm(const KivoOnX11& kivo, int row);
// Chooses `path` with "open" in the file dialog, typed as a user types it.
bool choose_file(const KivoOnX11& kivo, const QString& path);
// Replaces the input field's text: each line typed, Return between them.
bool enter_text(const QStringList& lines);
// Replaces the input field's text by pasting what `owner` holds.
bool paste_text(const ClipboardOwner& owner);
// The "x" of the window at ORIGIN, once it is on the screen, with the pointer moved away.
std::optional<QPoint> shown_close_button();
