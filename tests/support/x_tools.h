// SPDX-License-Identifier: MIT
// The X server of $DISPLAY as a user and the other programs of a desktop reach it: the pointer
// and keyboard through xdotool, the clipboard through xclip, the screen through ImageMagick's
// import, windows through xdotool and xwininfo.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// Runs xdotool with `arguments`; false, with a warning that says why, when it failed.
bool xdo(const QStringList& arguments);
bool move_to(QPoint screen);
bool click(QPoint screen);
bool type(const QString& text);

// The clipboard's text, empty when no program holds it.
QByteArray clipboard();
// The whole screen; null when it could not be taken.
QImage screenshot();
// The window's position and size on the screen, as the X server has it.
QRect geometry(const QString& window);
// The mapped windows of the process `pid`, by id, in the order the X server keeps them.
QStringList visible_windows(qint64 pid);

// Another program holding a text on the clipboard, as long as it lives or until the clipboard
// changes hands.
class ClipboardOwner {
public:
    explicit ClipboardOwner(const QString& text);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // Waits until the clipboard holds the text; false when it does not within WAIT_MS.
    bool holds_text() const;
    // Stops the owner where it is: it keeps the clipboard and answers no request for it.
    void hang();

private:
    QByteArray text;
    QProcess process;
};
