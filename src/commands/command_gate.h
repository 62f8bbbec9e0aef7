// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QKeyEvent;
class QWidget;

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

class CommandGate;

// The application's filter that sees a platform's key last, behind the accessibility bridge's:
// installed before any of the bridge's, it holds for the gate what no screen reader took.
class BehindBridge : public QObject {
public:
    explicit BehindBridge(CommandGate& gate)
        : gate(gate)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommandGate& gate;
};

// One command at a time, each to completion. Every control that runs a command is wired to it
// here. A command that arrives while another runs, or while others wait, waits behind them: a
// screen reader's press, for instance, and a modal dialog runs its own event loop. Once a command
// has returned, the next one runs from the event loop, through the gate again, so one that
// digests a file holds the rest until it ends.
//
// While a file is digested the gate also takes the user's input from the platform, before any
// control sees it: Escape stops the digest, and so do the buttons that have something to do
// during a digest ("Stop", "x"); a close request stops it too and closes. Every other key,
// press, pointer move and wheel turn waits in the same queue as the commands, in the order it
// arrived, and is handed to its window once the digest has returned, so that each has the effect
// it has on an idle window, in the order it was made, whatever way it came in. A stop forgets
// what waits. A key other than Escape goes on to the accessibility bridge first, so that a screen
// reader hears it and can answer it (its review of the window, say) during a digest; the bridge's
// copy of a key the reader leaves waits like the rest.
class CommandGate : public QObject {
public:
    CommandGate();
    ~CommandGate() override;
    CommandGate(const CommandGate&) = delete;
    CommandGate& operator=(const CommandGate&) = delete;

    // `button`'s click runs `command`; a held key clicks it once. With `during_digest`, a click
    // while a file is digested runs that at once instead, and so does a press of the pointer's
    // first button on it.
    void add_operation_button(QAbstractButton& button, std::function<void()> command,
        std::function<void()> during_digest = {});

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

    // Forgets the commands and the input that wait: once the window has closed, none of them may
    // run.
    void drop_waiting();

    // Stops the file digest in progress and forgets what waits, including what arrives until
    // the digest has returned.
    void stop_digest();

    // Runs `hook` before each command.
    void before_each_command(std::function<void()> hook) { before_each = std::move(hook); }

    // Runs `hook` after each command, before the next can run.
    void after_each_command(std::function<void()> hook) { after_each = std::move(hook); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A command, or a piece of input to make anew and hand on to its target as the platform
    // would.
    struct Waiting {
        std::function<void()> run;
        std::function<std::unique_ptr<QEvent>()> input;
        QEvent::Type type = QEvent::None; // the input's
        Qt::MouseButtons buttons; // held during a pointer's move
        QPointer<QObject> target;
    };

    void run_to_completion(const std::function<void()>& command);
    void run_next();
    void schedule_next();
    bool take_input(QObject* watched, QEvent* event);
    void hold(QObject* target, const QEvent& event);
    const std::function<void()>* at_once_under(QObject* window, const QEvent& event) const;
    void remember_time_stamp(const QObject* watched, const QEvent* event);
    void restore_time_stamp(const QObject* watched, QEvent* event);
    void be_first_filter();

    friend class BehindBridge;
    BehindBridge behind_bridge { *this }; // installed first, before the gate and the bridge
    bool running = false;
    bool handing_on = false; // while waiting input is handed on: its commands run at once
    bool stopping = false; // from a stop until the digest has returned
    bool pointer_taken = false; // from a press that acted at once to its release
    std::function<void()> before_each;
    std::function<void()> after_each;
    std::deque<Waiting> waiting;
    // The keys the platform handed to a window, latest last: what the accessibility bridge's
    // copies of them lack.
    struct KeyStamp {
        QEvent::Type type;
        int key;
        quint32 scan_code;
        quint64 time;
        std::chrono::steady_clock::time_point remembered;
    };
    std::deque<KeyStamp> key_stamps;
    // The buttons with something to do during a digest, and what.
    std::map<const QWidget*, std::function<void()>> at_once;
    HeldKeys held_keys;
};
