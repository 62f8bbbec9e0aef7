// SPDX-License-Identifier: MIT
#include "commands/command_gate.h"

#include "commands/digest_in_progress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace {

// The keys that press a button or the result box.
bool presses(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Space || key.key() == Qt::Key_Select
        || key.matches(QKeySequence::Copy);
}

bool is_pointer(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// The input that the platform hands to a window, and that reaches a control from there.
bool is_user_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// What makes `event` anew when it is handed on, or nothing for input that is dropped while a file
// is digested (touch, tablet and gesture input, which Kivo's controls do not take). A pointer
// event is made only as it is handed on, as the platform makes it: Qt keeps a pointer's point
// with the device, and every pointer event made for the device shares it, so that one made
// early would read where the pointer went since.
std::function<std::unique_ptr<QEvent>()> maker_of(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod: {
        const std::shared_ptr<QEvent> copy(event.clone());
        return [copy] { return std::unique_ptr<QEvent>(copy->clone()); };
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        const QPointer<QPointingDevice> device(
            const_cast<QPointingDevice*>(mouse.pointingDevice()));
        return [type = mouse.type(), position = mouse.position(), scene = mouse.scenePosition(),
                   global = mouse.globalPosition(), button = mouse.button(),
                   buttons = mouse.buttons(), modifiers = mouse.modifiers(),
                   source = mouse.source(), device, time = mouse.timestamp()] {
            auto made = std::make_unique<QMouseEvent>(
                type, position, scene, global, button, buttons, modifiers, source, device.data());
            made->setTimestamp(time);
            return std::unique_ptr<QEvent>(std::move(made));
        };
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        const QPointer<QPointingDevice> device(
            const_cast<QPointingDevice*>(wheel.pointingDevice()));
        return
            [position = wheel.position(), global = wheel.globalPosition(),
                pixels = wheel.pixelDelta(), angle = wheel.angleDelta(), buttons = wheel.buttons(),
                modifiers = wheel.modifiers(), phase = wheel.phase(), inverted = wheel.inverted(),
                source = wheel.source(), device, time = wheel.timestamp()] {
                auto made = std::make_unique<QWheelEvent>(position, global, pixels, angle, buttons,
                    modifiers, phase, inverted, source, device.data());
                made->setTimestamp(time);
                return std::unique_ptr<QEvent>(std::move(made));
            };
    }
    default:
        return {};
    }
}

// The widget of `window` whose place on the screen `window` is.
QWidget* widget_of(const QObject* window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

// Hands `event` on to `target` as the platform hands it to a window. Qt sends a key that is not
// the platform's as its ShortcutOverride first, to the control that gets it, as the platform's
// own go (to a list that it closes, for instance).
void hand_on(QObject* target, QEvent* event) { QCoreApplication::sendEvent(target, event); }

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

namespace {

// The bridge posts its copy once the screen reader has answered, or after its 100 ms timeout: a
// key remembered longer than this has no copy coming, as when no screen reader listens.
constexpr std::chrono::milliseconds KEY_STAMP_LIFETIME { 2000 };
// And at most this many, however fast the keys come.
constexpr std::size_t KEY_STAMPS = 1024;

} // namespace

CommandGate::CommandGate()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(&behind_bridge);
    be_first_filter();
}

CommandGate::~CommandGate()
{
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::instance()->removeEventFilter(&behind_bridge);
    }
}

// The application's filters see an event latest installed first: here, ahead of the accessibility
// bridge's, which may come later.
void CommandGate::be_first_filter()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

void CommandGate::add_operation_button(
    QAbstractButton& button, std::function<void()> command, std::function<void()> during_digest)
{
    if (during_digest)
        at_once[&button] = during_digest;
    button.installEventFilter(&held_keys);
    connect(&button, &QAbstractButton::clicked, this,
        [this, command = std::move(command), during_digest = std::move(during_digest)] {
            if (during_digest && DigestInProgress::running())
                during_digest();
            else
                run(command);
        });
}

void CommandGate::run(std::function<void()> command)
{
    // Pressed while the stopped digest comes to its end: forgotten with the rest.
    if (stopping)
        return;
    if (running || (!waiting.empty() && !handing_on)) {
        // Whenever commands wait and none runs, the next is already on its way.
        waiting.push_back({ std::move(command), {}, QEvent::None, {}, {} });
        return;
    }
    run_to_completion(command);
}

void CommandGate::drop_waiting() { waiting.clear(); }

void CommandGate::stop_digest()
{
    if (!DigestInProgress::running())
        return;
    DigestInProgress::stop();
    stopping = true;
    drop_waiting();
}

void CommandGate::run_to_completion(const std::function<void()>& command)
{
    running = true;
    const bool was_handing_on = std::exchange(handing_on, false);
    // Ahead of every filter installed since, such as the accessibility bridge's, for the input.
    be_first_filter();
    DigestInProgress::set_input_held(true);
    if (before_each)
        before_each();
    command();
    if (after_each)
        after_each();
    DigestInProgress::set_input_held(false);
    stopping = false;
    pointer_taken = false;
    handing_on = was_handing_on;
    running = false;
    if (!waiting.empty())
        schedule_next();
}

void CommandGate::schedule_next()
{
    // From the event loop, so that the command has returned all the way; with the gate as
    // context, so that nothing runs once the window is gone.
    QMetaObject::invokeMethod(
        this, [this] { run_next(); }, Qt::QueuedConnection);
}

void CommandGate::run_next()
{
    // A command's own event pass may let this through: that command, once it has returned,
    // sends it again.
    if (running || handing_on || waiting.empty())
        return;
    const Waiting next = std::move(waiting.front());
    waiting.pop_front();
    if (!next.input) {
        run_to_completion(next.run);
        return;
    }
    // A command that the input runs, a click, runs within it, ahead of what waits behind it.
    handing_on = true;
    if (next.target)
        hand_on(next.target, next.input().get());
    handing_on = false;
    if (!waiting.empty() && !running)
        schedule_next();
}

bool CommandGate::eventFilter(QObject* watched, QEvent* event)
{
    restore_time_stamp(watched, event);
    if (running && DigestInProgress::running() && take_input(watched, event))
        return true;
    remember_time_stamp(watched, event);
    return false;
}

namespace {

// A key that the platform handed to a window.
const QKeyEvent* platform_key(const QObject* watched, const QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return nullptr;
    return static_cast<const QKeyEvent*>(event);
}

} // namespace

// Once a screen reader listens, Qt's accessibility bridge takes each key the platform hands to a
// window, tells the reader of it, and then posts a copy of it to the window, which has lost its
// time stamp. HeldKeys tells a held key's repeats from new presses by the time stamp: without it,
// a held Space pressed a button twice now and then. The gate sees each key before the bridge,
// and gives each copy the time stamp of the key it copies, in their order.
void CommandGate::remember_time_stamp(const QObject* watched, const QEvent* event)
{
    const QKeyEvent* key = platform_key(watched, event);
    if (!key || !event->spontaneous())
        return;
    const auto now = std::chrono::steady_clock::now();
    key_stamps.push_back(
        { event->type(), key->key(), key->nativeScanCode(), key->timestamp(), now });
    while (
        key_stamps.size() > KEY_STAMPS || now - key_stamps.front().remembered > KEY_STAMP_LIFETIME)
        key_stamps.pop_front();
}

void CommandGate::restore_time_stamp(const QObject* watched, QEvent* event)
{
    const QKeyEvent* key = platform_key(watched, event);
    if (!key || event->spontaneous() || key->timestamp() != 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    while (!key_stamps.empty()) {
        const KeyStamp stamp = key_stamps.front();
        key_stamps.pop_front();
        if (now - stamp.remembered > KEY_STAMP_LIFETIME)
            continue;
        if (stamp.type == event->type() && stamp.key == key->key()
            && stamp.scan_code == key->nativeScanCode()) {
            static_cast<QKeyEvent*>(event)->setTimestamp(stamp.time);
            return;
        }
    }
    // The bridge saw the original first: it installed its filter since. From now on the gate
    // goes ahead of it again.
    be_first_filter();
}

bool CommandGate::take_input(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Its key waits, and is looked at as a shortcut once it is handed on.
    if (type == QEvent::ShortcutOverride)
        return true;
    const bool top_level = watched->isWindowType()
        || (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow());
    if (type == QEvent::Close && top_level) {
        stop_digest();
        return false;
    }
    // An input method's text goes to the control with the focus.
    if (type == QEvent::InputMethod) {
        if (!stopping)
            hold(watched, *event);
        return true;
    }
    // The platform's input arrives at a window; from there the window hands it to its controls.
    if (!is_user_input(type) || !watched->isWindowType())
        return false;
    if (type == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stop_digest();
        return true;
    }
    // The bridge takes the platform's keys and tells a screen reader of them; BehindBridge holds
    // them where it does not.
    if (platform_key(watched, event) && event->spontaneous())
        return false;
    if (is_pointer(type)) {
        // The press acts; its release, which may come once the digest has returned, finds the
        // button not held and clicks nothing.
        if (pointer_taken) {
            pointer_taken = static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
            return true;
        }
        if (const std::function<void()>* act = at_once_under(watched, *event)) {
            pointer_taken = true;
            (*act)();
            return true;
        }
    }
    if (!stopping)
        hold(watched, *event);
    return true;
}

bool BehindBridge::eventFilter(QObject* watched, QEvent* event)
{
    if (!gate.running || !DigestInProgress::running() || !platform_key(watched, event))
        return false;
    if (!gate.stopping)
        gate.hold(watched, *event);
    return true;
}

// What a press of the first button does at once where it lands, if anything.
const std::function<void()>* CommandGate::at_once_under(QObject* window, const QEvent& event) const
{
    const auto& pointer = static_cast<const QMouseEvent&>(event);
    if (event.type() != QEvent::MouseButtonPress || pointer.button() != Qt::LeftButton)
        return nullptr;
    QWidget* top = widget_of(window);
    if (!top)
        return nullptr;
    for (QWidget* under = top->childAt(pointer.position().toPoint()); under;
         under = under->parentWidget()) {
        const auto found = at_once.find(under);
        if (found != at_once.end())
            return &found->second;
    }
    return nullptr;
}

void CommandGate::hold(QObject* target, const QEvent& event)
{
    std::function<std::unique_ptr<QEvent>()> input = maker_of(event);
    if (!input)
        return;
    const QEvent::Type type = event.type();
    const Qt::MouseButtons buttons = type == QEvent::MouseMove
        ? static_cast<const QMouseEvent&>(event).buttons()
        : Qt::NoButton;
    // A pointer that moves on and on leaves only where it went: memory stays bounded however
    // long the digest.
    if (type == QEvent::MouseMove && !waiting.empty() && waiting.back().target == target
        && waiting.back().type == type && waiting.back().buttons == buttons) {
        waiting.back().input = std::move(input);
        return;
    }
    waiting.push_back({ {}, std::move(input), type, buttons, target });
}
