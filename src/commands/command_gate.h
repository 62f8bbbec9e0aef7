// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <deque>
#include <functional>

class QAbstractButton;
class QKeyEvent;

// Eats the presses of a held key on a control that it presses (Space, Select, the copy key).
// On X11 a held key arrives as releases and presses that share their time stamp, and Qt marks
// them as repeats only when it sees both at once; an event loop busy in between (a digest, a
// copy) sees a new press in each.
class HeldKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int released_key = 0;
    quint64 released_at = 0;
};

// One command at a time, each to completion. Every control that runs a command is wired to it
// here. A command that arrives while another runs, or while others wait, waits behind them: a
// screen reader's press, for instance, is no input that a file digest holds back, and a modal
// dialog runs its own event loop. Once a command has returned, the next one runs from the event
// loop, through the gate again, so one that digests a file holds the rest until it ends.
class CommandGate : public QObject {
public:
    using QObject::QObject;

    // `button`'s click runs `command`; a held key clicks it once.
    void add_operation_button(QAbstractButton& button, std::function<void()> command);

    // `control`'s `signal` runs `command`; a held key presses it once.
    template <typename Control, typename Signal>
    void add_operation(Control& control, Signal signal, std::function<void()> command)
    {
        control.installEventFilter(&held_keys);
        connect(&control, signal, this, [this, command = std::move(command)] { run(command); });
    }

    // Runs `command` now, or once the command that runs and those that wait have run.
    void run(std::function<void()> command);

    // Whether a command is running now.
    bool busy() const { return running; }

    // Forgets the commands that wait: once the window has closed, none of them may run.
    void drop_waiting();

    // Runs `hook` before each command.
    void before_each_command(std::function<void()> hook) { before_each = std::move(hook); }

    // Runs `hook` after each command, before the next can run.
    void after_each_command(std::function<void()> hook) { after_each = std::move(hook); }

private:
    void run_to_completion(const std::function<void()>& command);
    void run_next();

    bool running = false;
    std::function<void()> before_each;
    std::function<void()> after_each;
    std::deque<std::function<void()>> waiting;
    HeldKeys held_keys;
};
