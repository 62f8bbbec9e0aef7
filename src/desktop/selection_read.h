// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/clipboard_reader.h"

#include <QByteArray>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

// What password managers (KeePassXC, KDE's) add to a copied password, so that clipboard
// managers leave it alone.
inline constexpr char SECRET_HINT[] = "x-kde-passwordManagerHint";
inline constexpr char SECRET[] = "secret";

// A read of the CLIPBOARD selection from its owner in another process, as each protocol's backend
// does it: one read at a time, the bytes so far, the limits, and the timer that gives up on an
// owner that makes no progress. The backend says how to ask the owner and what ending costs it.
class SelectionRead {
public:
    using Finish = std::function<void(std::optional<QByteArray>)>;

    virtual ~SelectionRead() = default;
    SelectionRead(const SelectionRead&) = delete;
    SelectionRead& operator=(const SelectionRead&) = delete;

    // False once the connection to the display is lost: a new one is needed.
    virtual bool usable() const = 0;

    // Starts reading, after dropping the read under way; `finished` runs once, with the text or
    // with nothing, unless stop() drops the read first.
    virtual void start(std::size_t text_limit, Finish finished) = 0;

    // Drops the read under way, if any: its `finish` never runs.
    void stop()
    {
        finish = {};
        end(std::nullopt);
    }

protected:
    // A secret mark is one word.
    static constexpr std::size_t HINT_LIMIT = 64;
    // The longest the event loop waits while a fast owner keeps sending.
    static constexpr qint64 SLICE_MS = 5;

    SelectionRead()
    {
        no_progress.setSingleShot(true);
        no_progress.setTimerType(Qt::PreciseTimer);
        no_progress.setInterval(ClipboardReader::NO_PROGRESS_MS);
        QObject::connect(
            &no_progress, &QTimer::timeout, &no_progress, [this] { end(std::nullopt); });
    }

    // Takes on the read that `finished` ends.
    void take_on(std::size_t text_limit, Finish finished)
    {
        finish = std::move(finished);
        limit = text_limit;
    }

    // How many bytes the answer under way may have.
    virtual std::size_t allowance() const = 0;

    // What is left of the allowance.
    std::size_t room() const
    {
        return allowance() - std::min(allowance(), static_cast<std::size_t>(data.size()));
    }

    // Lets go of what the backend holds for the read under way: requests, pipes, windows.
    virtual void release() = 0;

    // Ends the read under way with `text`, if one is.
    void end(std::optional<QByteArray> text)
    {
        no_progress.stop();
        release();
        data.clear();
        if (const Finish finished = std::exchange(finish, {}))
            finished(std::move(text));
    }

    // Also the context of the backend's connections, which go with it.
    QTimer no_progress;

    // The read under way; `finish` is empty when there is none.
    Finish finish;
    std::size_t limit = 0;
    QByteArray data;
};
