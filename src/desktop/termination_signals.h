// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// From now on SIGTERM and SIGINT close `window` as its "x" does, from the event loop: a file
// digest in progress stops, its file is closed as the digest returns, and the program ends. A
// second signal of either kind, should the first not have ended it, ends it at once, as the
// signal does by default. `also`, when given, runs in the signal handler itself: it may only do
// what a handler may (set a lock-free flag).
void close_on_termination_signals(QWidget& window, void (*also)() noexcept = nullptr);
