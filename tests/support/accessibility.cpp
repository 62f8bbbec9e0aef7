// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include "processes.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTest>

namespace {

// Every AT-SPI object implements this interface. It serves both as the interface of direct calls
// such as GetRole and GetChildren, and as the first argument of Properties.Get for Name and
// Description.
const QString ACCESSIBLE = QStringLiteral("org.a11y.atspi.Accessible");
// The object path of each program's application root. find starts its walk here but never returns
// it as a match.
const QString ROOT = QStringLiteral("/org/a11y/atspi/accessible/root");

// Blocks for at most WAIT_MS. A refused call or a timeout comes back as an error message rather
// than a reply, so every caller checks type() against ReplyMessage before reading arguments().
QDBusMessage call(const QDBusConnection& bus, const QString& service, const QString& path,
    const QString& interface, const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, WAIT_MS);
}

} // namespace

// Both connection names carry the session address, so each instance owns distinct named
// connections that its destructor can close by name. When GetAddress fails, `bus` stays empty and
// connected() returns false.
AccessibilityBus::AccessibilityBus(const QString& session_address)
    : session_name(QStringLiteral("session ") + session_address)
    , bus_name(QStringLiteral("accessibility ") + session_address)
{
    const QDBusConnection session = QDBusConnection::connectToBus(session_address, session_name);
    const QDBusMessage reply
        = call(session, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qWarning("no accessibility bus: %s", qPrintable(reply.errorMessage()));
        return;
    }
    // The first argument of GetAddress's reply is the accessibility bus's address. The connection
    // to it is kept under bus_name.
    bus = QDBusConnection::connectToBus(reply.arguments().constFirst().toString(), bus_name);
}

AccessibilityBus::~AccessibilityBus()
{
    // The QDBusConnection held in `bus` is dropped before disconnectFromBus closes the connection
    // of that name.
    bus.reset();
    QDBusConnection::disconnectFromBus(bus_name);
    QDBusConnection::disconnectFromBus(session_name);
}

std::optional<Accessible> AccessibilityBus::wait_for(
    qint64 pid, const QString& name, Role role) const
{
    // Without this check, the lambda below would dereference an empty `bus`.
    if (!connected())
        return std::nullopt;
    std::optional<Accessible> found;
    // Each poll lists every connection on the bus, asks the bus daemon which process owns each
    // one, and walks the accessible tree of those whose pid matches. The walk stops at the first
    // match.
    const auto shown = [&] {
        const QDBusReply<QStringList> names = bus->interface()->registeredServiceNames();
        for (const QString& service : names.value()) {
            // Well-known names belong to unique connections that are listed too. Skipping them
            // means each program's tree is searched only once.
            if (!service.startsWith(u':'))
                continue;
            const QDBusReply<uint> owner = bus->interface()->servicePid(service);
            if (owner.isValid() && owner.value() == pid)
                found = find(service, ROOT, name, role);
            if (found)
                return true;
        }
        return false;
    };
    // qWaitFor keeps polling until `shown` returns true or WAIT_MS runs out. On a timeout the
    // result is nullopt, whatever `found` held.
    return QTest::qWaitFor(shown, WAIT_MS) ? found : std::nullopt;
}

// Depth first through the children, each an (object path, service) pair.
std::optional<Accessible> AccessibilityBus::find(
    const QString& service, const QString& path, const QString& name, Role role) const
{
    const QDBusMessage named
        = call(*bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"), { ACCESSIBLE, QStringLiteral("Name") });
    // A node matches when its Name call succeeds, the name matches (a null `name` takes any), it
    // is not the root, and its role fits. GetRole is asked only after the name has matched, which
    // saves a call per node. For example, wait_for(pid, "Open", Role::push_button) passes over a
    // window named "Open" whose role is not 43 and finds its button.
    if (named.type() == QDBusMessage::ReplyMessage && !named.arguments().isEmpty()
        && (name.isNull()
            || named.arguments().constFirst().value<QDBusVariant>().variant().toString() == name)
        && path != ROOT
        && (role == Role::any
            || QDBusReply<uint>(call(*bus, service, path, ACCESSIBLE, QStringLiteral("GetRole")))
                    .value()
                == static_cast<uint>(role)))
        return Accessible { service, path };
    // Nodes that do not match, including those whose Name call failed, are still descended into. A
    // node that cannot be reached yields no children.
    const QStringList paths = children({ service, path });
    for (const QString& child : paths)
        if (auto found = find(service, child, name, role))
            return found;
    return std::nullopt;
}

QStringList AccessibilityBus::children(const Accessible& control) const
{
    const QDBusMessage children
        = call(*bus, control.service, control.path, ACCESSIBLE, QStringLiteral("GetChildren"));
    // A failed GetChildren gives an empty list, so the walk ends at that node.
    if (children.type() != QDBusMessage::ReplyMessage || children.arguments().isEmpty())
        return {};
    const auto list = children.arguments().constFirst().value<QDBusArgument>();
    QStringList paths;
    // GetChildren returns an array of (service, object path) structures. Each begin must be paired
    // with its end for the argument to be read in step.
    list.beginArray();
    while (!list.atEnd()) {
        QString child_service;
        QDBusObjectPath child_path;
        list.beginStructure();
        // child_service is read only to step past it. find and names_under give every child the
        // parent's service.
        list >> child_service >> child_path;
        list.endStructure();
        paths << child_path.path();
    }
    list.endArray();
    return paths;
}

// Pre-order: a child's name comes before its descendants' names. For a child "a" with a child "b",
// followed by a child "c", the result is "a", "b", "c". Unnamed nodes are left out, but their
// subtrees are still walked.
QStringList AccessibilityBus::names_under(const Accessible& control) const
{
    QStringList names;
    for (const QString& path : children(control)) {
        const Accessible child { control.service, path };
        const QString child_name = name(child);
        if (!child_name.isEmpty())
            names << child_name;
        names << names_under(child);
    }
    return names;
}

bool AccessibilityBus::press(const Accessible& control) const
{
    // Action index 0 is the control's first action. The boolean in the reply is false, like a
    // failed call, when the program did not run it.
    const QDBusMessage reply = call(*bus, control.service, control.path,
        QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), { 0 });
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toBool();
}

QString AccessibilityBus::action_name(const Accessible& control, int index) const
{
    const QDBusMessage reply = call(*bus, control.service, control.path,
        QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetName"), { index });
    // An empty string stands for both a failed call and an action with no name.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().toString();
}

bool AccessibilityBus::focus(const Accessible& control) const
{
    const QDBusMessage reply = call(*bus, control.service, control.path,
        QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GrabFocus"));
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toBool();
}

bool AccessibilityBus::set_text(const Accessible& control, const QString& text) const
{
    const QDBusMessage reply = call(*bus, control.service, control.path,
        QStringLiteral("org.a11y.atspi.EditableText"), QStringLiteral("SetTextContents"), { text });
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().constFirst().toBool();
}

QString AccessibilityBus::name(const Accessible& control) const
{
    // text_property returns an empty string on failure, so an empty name looks the same as an
    // unreachable control.
    return text_property(control, QStringLiteral("Name"));
}

QString AccessibilityBus::description(const Accessible& control) const
{
    return text_property(control, QStringLiteral("Description"));
}

QString AccessibilityBus::role_name(const Accessible& control) const
{
    // QDBusReply::value() gives an empty string when the call failed.
    return QDBusReply<QString>(
        call(*bus, control.service, control.path, ACCESSIBLE, QStringLiteral("GetRoleName")))
        .value();
}

QString AccessibilityBus::text(const Accessible& control) const
{
    // Start offset 0 and end offset -1, which AT-SPI takes as the end of the text, ask for the
    // whole text.
    return QDBusReply<QString>(
        call(*bus, control.service, control.path, QStringLiteral("org.a11y.atspi.Text"),
            QStringLiteral("GetText"), { 0, -1 }))
        .value();
}

namespace {

// Whether the state set of `control` holds AT-SPI's state `state` (ATSPI_STATE_*), a bit of the
// first of the set's two 32-bit words.
bool in_state(const QDBusConnection& bus, const Accessible& control, uint state)
{
    // GetState returns the state set as an array of 32-bit words. Only states numbered below 32
    // fall in the first word.
    const QDBusMessage reply
        = call(bus, control.service, control.path, ACCESSIBLE, QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QList<uint> words;
    reply.arguments().constFirst().value<QDBusArgument>() >> words;
    // For example, the showing state 25 tests the mask 1 << 25 = 0x2000000, and busy (3) tests
    // 0x8. An empty array counts as not in the state.
    return !words.isEmpty() && (words.constFirst() & (1U << state)) != 0;
}

} // namespace

bool AccessibilityBus::busy(const Accessible& control) const
{
    constexpr uint ATSPI_STATE_BUSY = 3;
    return in_state(*bus, control, ATSPI_STATE_BUSY);
}

bool AccessibilityBus::showing(const Accessible& control) const
{
    constexpr uint ATSPI_STATE_SHOWING = 25;
    return in_state(*bus, control, ATSPI_STATE_SHOWING);
}

std::optional<double> AccessibilityBus::value(const Accessible& control) const
{
    // The value comes through Properties.Get on the Value interface. Controls that lack it make
    // the call fail, which gives nullopt.
    const QDBusMessage reply = call(*bus, control.service, control.path,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
        { QStringLiteral("org.a11y.atspi.Value"), QStringLiteral("CurrentValue") });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // The property comes wrapped in a QDBusVariant, so it is unwrapped before conversion.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toDouble();
}

QString AccessibilityBus::text_property(const Accessible& control, const QString& property) const
{
    const QDBusMessage reply = call(*bus, control.service, control.path,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
        { ACCESSIBLE, property });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

QRect AccessibilityBus::extents_in_window(const Accessible& control) const
{
    // AT-SPI's coordinate types: 0 the screen, 1 the window.
    const QDBusMessage reply = call(*bus, control.service, control.path,
        QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), { 1u });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // GetExtents returns an (x, y, width, height) structure of four 32-bit integers. A failed call
    // gives a null QRect.
    const auto box = reply.arguments().constFirst().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    return { x, y, width, height };
}

AccessibilityEvents::AccessibilityEvents(const AccessibilityBus& bus, const QStringList& kinds)
    : bus(bus)
{
    // With no bus there is nothing to register with, so listening() is false at once.
    if (!bus.connected()) {
        registered = false;
        return;
    }
    for (const QString& kind : kinds) {
        const QDBusMessage reply = call(*bus.bus, QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("/org/a11y/atspi/registry"), QStringLiteral("org.a11y.atspi.Registry"),
            QStringLiteral("RegisterEvent"), { kind, QStringList(), QString() });
        // A refused kind only warns here. The loop goes on to register the other kinds.
        if (reply.type() != QDBusMessage::ReplyMessage)
            qWarning("no %s events: %s", qPrintable(kind), qPrintable(reply.errorMessage()));
        // Each kind is a signal: "object:text-caret-moved" is Event.Object's TextCaretMoved.
        QString signal;
        // The middle field of the kind names the signal, with each dash-separated word
        // capitalised: "state-changed" becomes "StateChanged". A detail such as ":showing" is
        // dropped, so every StateChanged arrives, not just the showing ones.
        for (const QString& word : kind.section(u':', 1, 1).split(u'-'))
            signal += word.left(1).toUpper() + word.mid(1);
        // Once `registered` is false, later kinds are still registered with the registry, but
        // their signals are not connected. Empty service and path match any sender and any object.
        registered = registered && reply.type() == QDBusMessage::ReplyMessage
            && QDBusConnection(*bus.bus).connect(QString(), QString(),
                QStringLiteral("org.a11y.atspi.Event.Object"), signal, this,
                SLOT(arrived(QDBusMessage)));
    }
}

void AccessibilityEvents::arrived(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // Event signals carry the detail string, detail1 and further arguments. Messages with fewer
    // than three arguments are dropped.
    if (arguments.size() < 3)
        return;
    AccessibilityEvent event { { message.service(), message.path() }, message.member(),
        arguments[0].toString(), arguments[1].toInt(), {}, {} };
    // Name and description are asked of the source at once, so they are those of the moment the
    // event is handled.
    event.name = bus.name(event.source);
    event.description = bus.description(event.source);
    heard.push_back(event);
}
