// SPDX-License-Identifier: MIT
#include "desktop/clipboard_reader.h"

#include "desktop/selection_read.h"
#include "desktop/wayland_selection.h"
#include "desktop/x11_selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <utility>

namespace {

// Qt's clipboard where it lives in this process and so never waits (the offscreen platform).
std::optional<QByteArray> text_in(const QMimeData* data, std::size_t limit)
{
    // A missing text, or one its owner marks with the secret hint, gives nothing.
    if (!data || !data->hasText()
        || (data->hasFormat(QString::fromLatin1(SECRET_HINT))
            && data->data(QString::fromLatin1(SECRET_HINT)) == SECRET))
        return std::nullopt;
    QByteArray text = data->text().toUtf8();
    // The limit counts the UTF-8 bytes, not the characters.
    if (static_cast<std::size_t>(text.size()) > limit)
        return std::nullopt;
    return text;
}

} // namespace

ClipboardReader::ClipboardReader(QObject* parent)
    : QObject(parent)
{
}

ClipboardReader::~ClipboardReader() = default;

void ClipboardReader::read(std::size_t limit, Done done)
{
    // Any earlier read is dropped first: its late answer carries an old number, which deliver
    // discards.
    cancel();
    pending = std::move(done);
    // Each read keeps the number it began under, and cancel() raises `reads` past it.
    auto finish = [this, number = reads](
                      std::optional<QByteArray> text) { deliver(number, std::move(text)); };
    const QString platform = QGuiApplication::platformName();
    const bool x11 = platform == QLatin1String("xcb");
    // Kivo's own copy is read from Qt's clipboard: this thread would have to write it.
    const bool wayland = platform.startsWith(QLatin1String("wayland"))
        && !QGuiApplication::clipboard()->ownsClipboard();
    // Elsewhere Qt's clipboard is read at once, but the answer still goes through deliver, so
    // `done` runs from the event loop after read() has returned.
    if (!x11 && !wayland) {
        finish(text_in(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard), limit));
        return;
    }
    // The backend is kept across reads and opened again only when it is missing or no longer
    // usable.
    if (!selection || !selection->usable())
        selection = x11 ? open_x11_selection() : open_wayland_selection();
    if (selection)
        selection->start(limit, std::move(finish));
    else
        finish(std::nullopt);
}

void ClipboardReader::cancel()
{
    ++reads;
    pending = {};
    if (selection)
        selection->stop();
}

void ClipboardReader::deliver(std::uint64_t number, std::optional<QByteArray> text)
{
    // Queued, so even a finish called inside read() runs `done` later.
    QMetaObject::invokeMethod(
        this,
        [this, number, text = std::move(text)]() mutable {
            if (number != reads || !pending)
                return;
            // `pending` is emptied before the call, so `done` may start a new read from inside
            // itself.
            std::exchange(pending, {})(std::move(text));
        },
        Qt::QueuedConnection);
}
