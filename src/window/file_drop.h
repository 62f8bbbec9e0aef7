// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class CommandGate;
class QMimeData;
class QWidget;

// The path of the file that a drag brings, when it brings exactly one local file that exists
// and is not a folder (a file:// URL without a host or with "localhost"), in the form `fileloc`
// keeps (see path_of_local_file_name()). Nothing for several files, a folder, a remote or
// missing file, or a drag without URLs.
std::optional<QString> dropped_file(const QMimeData& data);

// Lets one file be dropped anywhere on a window to choose it. Over the window and each of its
// controls that take drops, a drag of URLs is accepted, as a copy, only when it is one file
// (dropped_file()); every other drag is refused, except over `text_field`, which takes dropped
// text as Qt's text fields do. While a command runs, such as a file digest, every drag is
// refused; a drop runs `choose` through `gate`. Create it after the window's last control.
class FileDrop : public QObject {
public:
    FileDrop(QWidget& window, const QWidget& text_field, CommandGate& gate,
        std::function<void(const QString&)> choose);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget& text_field;
    CommandGate& gate;
    std::function<void(const QString&)> choose;
    // What the drag over the current control brings, found once when it enters that control:
    // from another program each look at the data asks that program for it.
    std::optional<QString> dragged_file;
};
