// SPDX-License-Identifier: MIT
#include "window/file_drop.h"

#include "commands/command_gate.h"
#include "rules/local_path.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <sys/stat.h>

std::optional<QString> dropped_file(const QMimeData& data)
{
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1)
        return std::nullopt;
    const std::optional<std::string> name = local_file_of_url(urls.front());
    if (!name)
        return std::nullopt;
    struct stat status { };
    if (::stat(name->c_str(), &status) != 0 || S_ISDIR(status.st_mode))
        return std::nullopt;
    return path_of_local_file_name(*name);
}

FileDrop::FileDrop(QWidget& window, const QWidget& text_field, CommandGate& gate,
    std::function<void(const QString&)> choose)
    : QObject(&window)
    , text_field(text_field)
    , gate(gate)
    , choose(std::move(choose))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    // Qt gives a drag to the innermost control under the pointer that takes drops; the rest
    // leave it to the window.
    for (QWidget* control : window.findChildren<QWidget*>())
        if (control->acceptDrops())
            control->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    // A drag reaches the window while a file is being digested, unlike other input: refused, as
    // by a window that does not answer, text over the input field included.
    if (gate.busy()) {
        drag->ignore();
        return true;
    }
    const QMimeData* data = drag->mimeData();
    const bool brings_urls = data && data->hasUrls();
    const auto* control = qobject_cast<const QWidget*>(watched);
    if (!brings_urls && control && (control == &text_field || text_field.isAncestorOf(control)))
        return false;

    if (type != QEvent::DragMove)
        dragged_file = brings_urls ? dropped_file(*data) : std::nullopt;
    if (!dragged_file) {
        drag->ignore();
        return true;
    }
    // The file is only read: a copy whenever the source offers one (Qt keeps the proposed action
    // otherwise), so that a file manager never takes the file as moved.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop)
        gate.run([this, path = *dragged_file] { choose(path); });
    return true;
}
