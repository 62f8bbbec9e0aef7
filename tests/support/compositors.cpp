// SPDX-License-Identifier: MIT
#include "compositors.h"

#include "processes.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include <grp.h>
#include <unistd.h>

namespace {

// Waits until `server` has made the file `path`, its socket; false when it ended first.
bool wait_for_file(const QString& path, const QProcess& server)
{
    // Waiting stops when the file appears or the server exits. The result is true only if the
    // server is still running then, so a socket left by a server that died counts as failure.
    return QTest::qWaitFor(
               [&] { return QFile::exists(path) || server.state() == QProcess::NotRunning; },
               WAIT_MS)
        && server.state() == QProcess::Running;
}

QString read_log(const QString& path)
{
    QFile file(path);
    // An unopenable file gives an empty string. Each call reads and decodes the whole file again.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The daemon listens on the socket "bus" inside `folder`.
SessionBus::SessionBus(const QString& folder)
    : address(QStringLiteral("unix:path=") + folder + QStringLiteral("/bus"))
{
    // What it starts on demand runs in this session, as under a desktop's bus. The accessibility
    // bus's launcher puts that bus's socket in XDG_RUNTIME_DIR, or without one in ~/.cache: one
    // path for every session of the user, where each new accessibility bus takes the socket from
    // the one before and removes it when it ends, leaving the other sessions' programs none. On
    // the display it is given, the launcher also names its bus on the root window.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    process.setProcessEnvironment(environment);
    // The daemon prints its address once it takes connections; its socket file shows up a
    // moment before that.
    start_child(process, QStringLiteral("dbus-daemon"),
        { "--session", "--nofork", "--nopidfile", "--print-address=1", "--address=" + address });
    // The printed address is the first line on standard output. An empty `address` is how callers
    // such as Mutter tell that the bus never started.
    const bool ready = QTest::qWaitFor(
        [&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, WAIT_MS);
    if (!ready || process.state() != QProcess::Running)
        address.clear();
}

SessionBus::~SessionBus() { stop_child(process); }

Weston::Weston(bool xwayland)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The compositor makes its Wayland socket, named by --socket, inside this private runtime
    // folder.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(environment);
    const QString log = runtime.filePath(QStringLiteral("weston.log"));
    QStringList arguments { "--backend=headless-backend.so", "--socket=kivo", "--idle-time=0",
        "--width=" + QString::number(SCREEN.width()),
        "--height=" + QString::number(SCREEN.height()), "--log=" + log };
    if (xwayland)
        arguments << "--xwayland";
    start_child(process, QStringLiteral("weston"), arguments);
    // `socket` is set only after every wait has succeeded. An empty socket therefore means the
    // compositor is not ready.
    if (!wait_for_file(runtime.filePath(QStringLiteral("kivo")), process))
        return;
    if (xwayland) {
        // weston picks a free X display and logs it.
        const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
        const auto logged = [&] {
            // The whole log is read again on each poll. For a log line "xserver listening on
            // display :1", x_display becomes ":1".
            x_display = listening.match(read_log(log)).captured(1);
            return !x_display.isEmpty() || process.state() == QProcess::NotRunning;
        };
        if (!QTest::qWaitFor(logged, WAIT_MS) || x_display.isEmpty())
            return;
    }
    socket = runtime.filePath(QStringLiteral("kivo"));
}

Weston::~Weston() { stop_child(process); }

QString Weston::log() const { return read_log(runtime.filePath(QStringLiteral("weston.log"))); }

std::optional<passwd> sway_user()
{
    // Without root, sway runs as the current user. Only pw_uid and pw_gid are filled, and those
    // are the only fields Sway reads.
    if (::geteuid() != 0)
        return passwd { nullptr, nullptr, ::getuid(), ::getgid(), nullptr, nullptr, nullptr };
    const passwd* nobody = ::getpwnam("nobody");
    // The copied passwd's string pointers point into getpwnam's own storage. If there is no
    // "nobody" entry, the result is nullopt.
    return nobody ? std::optional<passwd>(*nobody) : std::nullopt;
}

Sway::Sway(const passwd& user)
{
    const QString config = runtime.filePath(QStringLiteral("config"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("output HEADLESS-1 resolution %1x%2 position 0,0\n")
                   .arg(SCREEN.width())
                   .arg(SCREEN.height())
                   .toUtf8());
    file.write("xwayland disable\n"
               "default_border none\n"
               "default_floating_border none\n"
               "for_window [app_id=\".*\"] floating enable\n");
    file.close();
    // The folder and the config go to `user`, so the child can read its config and make its
    // sockets there after dropping to that user.
    const QByteArray folder = QFile::encodeName(runtime.path());
    if (::chown(folder.constData(), user.pw_uid, user.pw_gid) != 0
        || ::chown(QFile::encodeName(config).constData(), user.pw_uid, user.pw_gid) != 0)
        return;
    // The environment starts empty, so only these variables reach sway.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), runtime.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    const uid_t uid = user.pw_uid;
    const gid_t gid = user.pw_gid;
    // When sway runs as the current effective user, the hook below does nothing.
    const bool change_user = uid != ::geteuid();
    // The hook runs in the child before exec. Supplementary groups and the gid are dropped while
    // the child still has root, and setuid comes last because it gives up the right to change
    // them. If any step fails, the child exits with 127 rather than run sway with root.
    start_child(process, QStringLiteral("sway"), { "-c", config }, [=] {
        if (change_user
            && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(127);
    });
    const auto ready = [&] {
        const QDir dir(runtime.path());
        // QDir::System lists sockets, which are not regular files. ".lock" entries share the
        // "wayland-*" pattern and are skipped below.
        const QStringList sockets = dir.entryList({ "wayland-*" }, QDir::System);
        const QStringList ipc = dir.entryList({ "sway-ipc.*.sock" }, QDir::System);
        for (const QString& name : sockets)
            if (!name.endsWith(QLatin1String(".lock")))
                socket = dir.filePath(name);
        if (!ipc.isEmpty())
            ipc_socket = dir.filePath(ipc.constFirst());
        return (!socket.isEmpty() && !ipc_socket.isEmpty())
            || process.state() == QProcess::NotRunning;
    };
    // On failure only `socket` is cleared, so an empty socket alone marks sway as not ready.
    if (!QTest::qWaitFor(ready, WAIT_MS) || process.state() != QProcess::Running)
        socket.clear();
}

Sway::~Sway() { stop_child(process); }

QRect Sway::settled_window_of(qint64 pid) const
{
    QRect settled;
    // Each try samples the window twice, 250 ms apart, and succeeds when both samples are non-null
    // and equal. A window still being placed or resized therefore makes qWaitFor try again, until
    // WAIT_MS runs out and a null QRect is returned.
    const bool agreed = QTest::qWaitFor(
        [&] {
            const QRect before = window_of(pid);
            QTest::qWait(250);
            return !before.isNull() && (settled = window_of(pid)) == before;
        },
        WAIT_MS);
    return agreed ? settled : QRect();
}

QRect Sway::window_of(qint64 pid) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SWAYSOCK"), ipc_socket);
    // -r prints the raw JSON tree of outputs, workspaces and windows.
    const Run tree = run(QStringLiteral("swaymsg"), { "-t", "get_tree", "-r" }, {}, environment);
    std::function<QRect(const QJsonObject&)> search = [&](const QJsonObject& node) {
        if (node.value(QLatin1String("pid")).toInteger() == pid) {
            const QJsonObject rect = node.value(QLatin1String("rect")).toObject();
            return QRect(rect.value(QLatin1String("x")).toInt(),
                rect.value(QLatin1String("y")).toInt(), rect.value(QLatin1String("width")).toInt(),
                rect.value(QLatin1String("height")).toInt());
        }
        // Floating windows sit in floating_nodes, apart from tiled ones, so both lists are
        // searched depth first. The first node whose pid matches is returned.
        for (const char* children : { "nodes", "floating_nodes" })
            for (const auto& child : node.value(QLatin1String(children)).toArray())
                if (const QRect found = search(child.toObject()); !found.isNull())
                    return found;
        return QRect();
    };
    // Output that is not a JSON object parses to an empty object, which gives a null QRect.
    return search(QJsonDocument::fromJson(tree.out).object());
}

Mutter::Mutter()
    : session(runtime.path())
{
    // Mutter gets its own session bus in the runtime folder. If that bus did not start, `socket`
    // stays empty.
    if (session.address.isEmpty())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("HOME"), runtime.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address);
    // This makes mutter log its PING lines, which pings_in parses.
    environment.insert(QStringLiteral("MUTTER_DEBUG"), QStringLiteral("ping"));
    process.setProcessEnvironment(environment);
    // stdout and stderr go together into mutter.log, the file log() reads.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(runtime.filePath(QStringLiteral("mutter.log")));
    start_child(process, QStringLiteral("mutter"),
        { "--headless", "--wayland", "--no-x11", "--wayland-display=kivo", "--virtual-monitor",
            QStringLiteral("%1x%2").arg(SCREEN.width()).arg(SCREEN.height()) });
    if (wait_for_file(runtime.filePath(QStringLiteral("kivo")), process))
        socket = runtime.filePath(QStringLiteral("kivo"));
}

Mutter::~Mutter() { stop_child(process); }

QString Mutter::log() const { return read_log(runtime.filePath(QStringLiteral("mutter.log"))); }

std::map<uint, Ping> Mutter::pings_in(const QString& log)
{
    // Capture 1 is the time stamp. Capture 3 is the serial of a sent ping, and capture 4 is the
    // serial of an answered pong.
    static const QRegularExpression line(QStringLiteral(
        "(\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d): PING: (Sending ping with serial (\\d+)|Matching "
        "ping found for pong (\\d+))"));
    std::map<uint, Ping> pings;
    for (const QRegularExpressionMatch& match : line.globalMatch(log)) {
        const QTime time = QTime::fromString(match.captured(1), QStringLiteral("hh:mm:ss.zzz"));
        // Only one alternative matches, so a non-empty capture 3 marks a sent ping. For example,
        // "12:00:00.100: PING: Sending ping with serial 7" and then "12:00:00.150: PING: Matching
        // ping found for pong 7" leave pings[7] with sent 12:00:00.100 and answered 12:00:00.150.
        // A pong without a logged send leaves only `answered` set.
        if (match.capturedLength(3) > 0)
            pings[match.captured(3).toUInt()].sent = time;
        else
            pings[match.captured(4).toUInt()].answered = time;
    }
    return pings;
}

namespace {
const QString REMOTE_DESKTOP_SESSION = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
}

RemoteDesktopPointer::RemoteDesktopPointer(const QString& session_address)
    : bus_name(QStringLiteral("remote desktop ") + session_address)
    , bus(QDBusConnection::connectToBus(session_address, bus_name))
{
    // The service is on the bus a moment after the compositor's socket.
    QDBusMessage created;
    const auto ready = [&] {
        created = call(QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
            QStringLiteral("org.gnome.Mutter.RemoteDesktop"), QStringLiteral("CreateSession"));
        return created.type() == QDBusMessage::ReplyMessage;
    };
    // CreateSession is retried until it is answered or WAIT_MS runs out.
    if (!QTest::qWaitFor(ready, WAIT_MS) || created.arguments().isEmpty())
        return;
    const QString path = created.arguments().constFirst().value<QDBusObjectPath>().path();
    // `session` is set only once Start succeeds. An empty session means no pointer events can be
    // sent, and the destructor then skips Stop.
    if (call(path, REMOTE_DESKTOP_SESSION, QStringLiteral("Start")).type()
        == QDBusMessage::ReplyMessage)
        session = path;
}

RemoteDesktopPointer::~RemoteDesktopPointer()
{
    if (!session.isEmpty())
        call(session, REMOTE_DESKTOP_SESSION, QStringLiteral("Stop"));
    // The connection is closed by the name it was opened under.
    QDBusConnection::disconnectFromBus(bus_name);
}

bool RemoteDesktopPointer::move_by(double dx, double dy)
{
    // The motion is relative to the pointer's current place. The result is true only when the call
    // was answered with a reply.
    return call(session, REMOTE_DESKTOP_SESSION, QStringLiteral("NotifyPointerMotionRelative"),
               { dx, dy })
               .type()
        == QDBusMessage::ReplyMessage;
}

QDBusMessage RemoteDesktopPointer::call(const QString& path, const QString& interface,
    const QString& method, const QVariantList& arguments)
{
    // Every call goes to the remote desktop service and blocks for at most WAIT_MS, like the
    // accessibility calls.
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Mutter.RemoteDesktop"), path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, WAIT_MS);
}
