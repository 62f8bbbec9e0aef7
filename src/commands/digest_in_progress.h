// SPDX-License-Identifier: MIT
#pragma once

#include "rules/read_progress.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>

class ResultDisplay;

// The time a file is being digested, on the event thread. The window stays alive to the desktop:
// about every EVENTS_INTERVAL the waiting events go through (the desktop's liveness pings,
// repaints, another program reading the clipboard, timers, a screen reader's calls). The user's
// input goes through too when a CommandGate holds it (InputDuringDigest): there Escape, the
// "Stop" button, "x" and the desktop's close act at once, and the rest waits in its order for
// the digest to end. Without a gate the platform holds the input until the digest has returned.
// From PROGRESS_DELAY on, the display shows how far the digest has come. The pointer shows the
// busy cursor meanwhile, and to assistive technology the windows are busy.
class DigestInProgress {
public:
    // A desktop declares a window dead after about 5 s without an answer; a redraw later than
    // about a tenth of a second shows as a lag, and so would a stop. A stop or a close
    // waits for the next pass, and must end within 0.2 s on a busy machine too. Each call of a
    // screen reader waits for a pass as well, and it makes dozens for one progress update and
    // hundreds for a review of the window: at 50 ms Orca fell seconds behind.
    static constexpr std::chrono::milliseconds EVENTS_INTERVAL { 5 };
    // A digest shorter than this ends before its progress could be read.
    static constexpr std::chrono::milliseconds PROGRESS_DELAY { 500 };
    // The progress line changes four times a second: often enough to show it moving, seldom
    // enough to be read.
    static constexpr std::chrono::milliseconds PROGRESS_INTERVAL { 250 };

    // The digest of `path` under `algorithm`, whose size is `total` when known; `display` shows
    // its progress.
    DigestInProgress(ResultDisplay& display, const QString& algorithm, const QString& path,
        std::optional<std::uint64_t> total);
    ~DigestInProgress();
    DigestInProgress(const DigestInProgress&) = delete;
    DigestInProgress& operator=(const DigestInProgress&) = delete;

    // Whether a file is being digested now.
    static bool running() { return current != nullptr; }

    // Asks the digest in progress to stop after the read under way; nothing when none runs.
    static void stop();

    // Has the digest in progress let the events through after its next read rather than at its
    // interval's end, so that what has just been asked of the program (a signal's close) is done
    // at once. Safe to call from a signal handler: it only sets a lock-free flag.
    static void pass_events_soon() noexcept { events_due.store(true, std::memory_order_relaxed); }

    // Whether the user's input goes to an event filter that holds it while a file is digested,
    // or is left to the platform.
    static void set_input_held(bool held) { input_held = held; }

    // What the engine looks at after each read.
    std::stop_token stop_token() const { return stop_source.get_token(); }

    // Called after each read of the file (the engine's `AfterRead`): one look at the clock, and
    // the waiting events and the progress once their interval has passed.
    void after_read(std::uint64_t bytes_read);

private:
    using Clock = std::chrono::steady_clock;

    void let_events_through();
    void show_progress(std::uint64_t bytes_read, Clock::time_point now);

    static void tell_busy_changed();

    static inline DigestInProgress* current = nullptr;
    static inline bool input_held = false;
    static inline std::atomic<bool> events_due { false };
    static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
    ResultDisplay& display;
    QString algorithm;
    QString path;
    std::optional<std::uint64_t> total;
    std::stop_source stop_source;
    DigestInProgress* outer;
    Clock::time_point started;
    Clock::time_point next_events;
    Clock::time_point next_progress;
    bool busy_cursor;
};
