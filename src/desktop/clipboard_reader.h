// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class SelectionRead;

// Reads the clipboard's text without waiting on the event thread. Qt's own read waits there for
// the clipboard's owner: on X11 up to seconds, on Wayland a second per chunk of any size, so an
// owner that never answers, answers slowly or offers a huge text would freeze the window.
class ClipboardReader : public QObject {
public:
    using Done = std::function<void(std::optional<QByteArray>)>;

    explicit ClipboardReader(QObject* parent = nullptr);
    ~ClipboardReader() override;

    // Starts reading the text of the system clipboard (CLIPBOARD, not the primary selection).
    // `done` runs later, from the event loop, never inside read(), with the text's bytes as the
    // owner offers them in UTF-8; or with nothing when the clipboard holds no text, when its owner
    // marked it secret (x-kde-passwordManagerHint "secret", as password managers do), when the
    // text is larger than `limit` bytes, when the owner makes no progress for NO_PROGRESS_MS, or
    // when no read is possible. A later read() or cancel() drops the earlier read: its `done`
    // never runs. What is read is handed to `done` alone: never logged, kept or written.
    void read(std::size_t limit, Done done);
    void cancel();

    // How long an owner may leave a read without progress before it gives nothing.
    static constexpr int NO_PROGRESS_MS = 2000;

private:
    // Hands `text` to the `done` of read number `number`, from the event loop, unless a later
    // read() or cancel() has dropped that read.
    void deliver(std::uint64_t number, std::optional<QByteArray> text);

    // The backend of the display's protocol, once a read has needed it.
    std::unique_ptr<SelectionRead> selection;
    Done pending;
    std::uint64_t reads = 0;
};
