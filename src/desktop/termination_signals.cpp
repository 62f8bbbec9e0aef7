// SPDX-License-Identifier: MIT
#include "desktop/termination_signals.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler may only write to a pipe, whose other end the event loop watches (the self-pipe).
int pipe_ends[2] = { -1, -1 };
void (*also_on_signal)() noexcept = nullptr;

void on_signal(int number)
{
    // The next one of either kind ends the program as by default.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(pipe_ends[1], &byte, 1);
    if (also_on_signal)
        also_on_signal();
}

} // namespace

void close_on_termination_signals(QWidget& window, void (*also)() noexcept)
{
    if (pipe_ends[0] >= 0 || ::pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    also_on_signal = also;
    auto* notifier = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte = 0;
        while (::read(pipe_ends[0], &byte, 1) > 0) { }
        window.close();
    });
    struct sigaction action { };
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // Reads and waits elsewhere go on as if nothing had happened.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
