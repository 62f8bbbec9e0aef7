// SPDX-License-Identifier: MIT
#include "commands/command_gate.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

// The keys that press a button or the result box.
bool presses(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Space || key.key() == Qt::Key_Select
        || key.matches(QKeySequence::Copy);
}

} // namespace

bool HeldKeys::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!presses(*key))
        return false;
    if (type == QEvent::KeyRelease) {
        released_key = key->key();
        released_at = key->timestamp();
        return false;
    }
    // A time stamp of 0 is no platform's: such events are made by the program itself.
    return key->isAutoRepeat()
        || (key->timestamp() != 0 && key->key() == released_key && key->timestamp() == released_at);
}

void CommandGate::add_operation_button(QAbstractButton& button, std::function<void()> command)
{
    add_operation(button, &QAbstractButton::clicked, std::move(command));
}

void CommandGate::run(std::function<void()> command)
{
    if (running || !waiting.empty()) {
        // Whenever commands wait and none runs, the next is already on its way.
        waiting.push_back(std::move(command));
        return;
    }
    run_to_completion(command);
}

void CommandGate::drop_waiting() { waiting.clear(); }

void CommandGate::run_to_completion(const std::function<void()>& command)
{
    running = true;
    if (before_each)
        before_each();
    command();
    if (after_each)
        after_each();
    running = false;
    // From the event loop, so that the command has returned all the way; with the gate as
    // context, so that nothing runs once the window is gone.
    if (!waiting.empty())
        QMetaObject::invokeMethod(
            this, [this] { run_next(); }, Qt::QueuedConnection);
}

void CommandGate::run_next()
{
    // A command's own event pass may let this through: that command, once it has returned,
    // sends it again.
    if (running || waiting.empty())
        return;
    const std::function<void()> next = std::move(waiting.front());
    waiting.pop_front();
    run_to_completion(next);
}
