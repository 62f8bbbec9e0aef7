// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

// The time a file is being digested, on the event thread. The window takes no input meanwhile,
// yet it stays alive to the desktop: about every EVENTS_INTERVAL the events that are not the
// user's go through (the desktop's liveness pings, repaints, another program reading the
// clipboard, timers), while presses, keys, pointer moves and close requests wait in their order
// until the digest has ended. The pointer shows the busy cursor meanwhile, and to assistive
// technology the windows are busy. Whatever else goes
// through, a command that a control runs waits for the digest at the window's CommandGate.
class DigestInProgress {
public:
    // A desktop declares a window dead after about 5 s without an answer; a redraw later than
    // about a tenth of a second shows as a lag.
    static constexpr std::chrono::milliseconds EVENTS_INTERVAL { 100 };

    DigestInProgress();
    ~DigestInProgress();
    DigestInProgress(const DigestInProgress&) = delete;
    DigestInProgress& operator=(const DigestInProgress&) = delete;

    // Whether a file is being digested now.
    static bool running() { return digests > 0; }

    // Called after each read of the file (the engine's `AfterRead`): one look at the clock, and
    // the waiting events once EVENTS_INTERVAL has passed since they last went through.
    void after_read();

private:
    void let_events_through();

    static void tell_busy_changed();

    static inline int digests = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point next_events;
    bool busy_cursor;
};
