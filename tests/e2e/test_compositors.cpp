// SPDX-License-Identifier: MIT
// The real program under headless Wayland compositors: weston alone and with Xwayland, sway,
// and mutter, each with its own socket, runtime folder and session bus. weston takes no injected
// input, so there "x" is pressed as a screen reader presses it, through AT-SPI; under sway a
// virtual pointer drags and clicks as a mouse does, and under mutter the pointer moves as its
// remote desktop service moves it.
#include "accessibility.h"
#include "processes.h"
#include "virtual_pointer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <algorithm>
#include <map>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Start-and-close rounds per platform: a teardown that hangs now and then shows within them.
constexpr int ROUNDS = 20;
constexpr QSize SCREEN { 1024, 768 };

bool wait_for_file(const QString& path, const QProcess& server)
{
    return QTest::qWaitFor(
               [&] { return QFile::exists(path) || server.state() == QProcess::NotRunning; },
               WAIT_MS)
        && server.state() == QProcess::Running;
}

// A session bus of its own, through which the program finds the accessibility bus.
class SessionBus {
public:
    explicit SessionBus(const QString& folder)
        : address(QStringLiteral("unix:path=") + folder + QStringLiteral("/bus"))
    {
        // The daemon prints its address once it takes connections; its socket file shows up
        // a moment before that.
        start_child(process, QStringLiteral("dbus-daemon"),
            { "--session", "--nofork", "--nopidfile", "--print-address=1",
                "--address=" + address });
        const bool ready = QTest::qWaitFor(
            [&] { return process.canReadLine() || process.state() == QProcess::NotRunning; },
            WAIT_MS);
        if (!ready || process.state() != QProcess::Running)
            address.clear();
    }
    ~SessionBus() { stop_child(process); }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    QString address; // empty when the bus did not start
    QProcess process;
};

// A headless weston, with Xwayland when asked. It runs as the test's user.
class Weston {
public:
    explicit Weston(bool xwayland)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process.setProcessEnvironment(environment);
        const QString log = runtime.filePath(QStringLiteral("weston.log"));
        QStringList arguments { "--backend=headless-backend.so", "--socket=kivo", "--idle-time=0",
            "--width=" + QString::number(SCREEN.width()),
            "--height=" + QString::number(SCREEN.height()), "--log=" + log };
        if (xwayland)
            arguments << "--xwayland";
        start_child(process, QStringLiteral("weston"), arguments);
        if (!wait_for_file(runtime.filePath(QStringLiteral("kivo")), process))
            return;
        if (xwayland) {
            // weston picks a free X display and logs it.
            const QRegularExpression listening(
                QStringLiteral("xserver listening on display (:\\d+)"));
            const auto logged = [&] {
                QFile file(log);
                x_display = file.open(QIODevice::ReadOnly)
                    ? listening.match(QString::fromUtf8(file.readAll())).captured(1)
                    : QString();
                return !x_display.isEmpty() || process.state() == QProcess::NotRunning;
            };
            if (!QTest::qWaitFor(logged, WAIT_MS) || x_display.isEmpty())
                return;
        }
        socket = runtime.filePath(QStringLiteral("kivo"));
    }
    ~Weston() { stop_child(process); }
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    QString log() const
    {
        QFile file(runtime.filePath(QStringLiteral("weston.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir runtime;
    QProcess process;
    QString socket; // the full path; empty when weston did not start
    QString x_display; // ":N" of its Xwayland
};

// The user sway runs as: sway refuses root, so root hands it to "nobody".
std::optional<passwd> sway_user()
{
    if (::geteuid() != 0)
        return passwd { nullptr, nullptr, ::getuid(), ::getgid(), nullptr, nullptr, nullptr };
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? std::optional<passwd>(*nobody) : std::nullopt;
}

// A headless sway with a virtual pointer's worth of input: windows float, so that they keep
// their size and the title bar can move them; no borders, so a window's rectangle is its
// surface.
class Sway {
public:
    explicit Sway(const passwd& user)
    {
        const QString config = runtime.filePath(QStringLiteral("config"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("output HEADLESS-1 resolution 1024x768 position 0,0\n"
                   "xwayland disable\n"
                   "default_border none\n"
                   "default_floating_border none\n"
                   "for_window [app_id=\".*\"] floating enable\n");
        file.close();
        const QByteArray folder = QFile::encodeName(runtime.path());
        if (::chown(folder.constData(), user.pw_uid, user.pw_gid) != 0
            || ::chown(QFile::encodeName(config).constData(), user.pw_uid, user.pw_gid) != 0)
            return;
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
        const bool change_user = uid != ::geteuid();
        start_child(process, QStringLiteral("sway"), { "-c", config }, [=] {
            if (change_user
                && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                ::_exit(127);
        });
        const auto ready = [&] {
            const QDir dir(runtime.path());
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
        if (!QTest::qWaitFor(ready, WAIT_MS) || process.state() != QProcess::Running)
            socket.clear();
    }
    ~Sway() { stop_child(process); }
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    // Where the window of `pid` stays: sway reports where it will show a new window before a busy
    // machine has it there, so this waits until two reports a moment apart agree. Empty when
    // sway shows no such window.
    QRect settled_window_of(qint64 pid) const
    {
        QRect settled;
        const bool agreed = QTest::qWaitFor(
            [&] {
                const QRect before = window_of(pid);
                QTest::qWait(250);
                return !before.isNull() && (settled = window_of(pid)) == before;
            },
            WAIT_MS);
        return agreed ? settled : QRect();
    }

    // Where sway shows the window of the process `pid`; empty while it shows none.
    QRect window_of(qint64 pid) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SWAYSOCK"), ipc_socket);
        const Run tree
            = run(QStringLiteral("swaymsg"), { "-t", "get_tree", "-r" }, {}, environment);
        std::function<QRect(const QJsonObject&)> search = [&](const QJsonObject& node) {
            if (node.value(QLatin1String("pid")).toInteger() == pid) {
                const QJsonObject rect = node.value(QLatin1String("rect")).toObject();
                return QRect(rect.value(QLatin1String("x")).toInt(),
                    rect.value(QLatin1String("y")).toInt(),
                    rect.value(QLatin1String("width")).toInt(),
                    rect.value(QLatin1String("height")).toInt());
            }
            for (const char* children : { "nodes", "floating_nodes" })
                for (const auto& child : node.value(QLatin1String(children)).toArray())
                    if (const QRect found = search(child.toObject()); !found.isNull())
                        return found;
            return QRect();
        };
        return search(QJsonDocument::fromJson(tree.out).object());
    }

    QTemporaryDir runtime;
    QProcess process;
    QString socket; // the Wayland socket's full path; empty when sway did not start
    QString ipc_socket;
};

// A headless mutter, GNOME's compositor, on a session bus of its own. It logs each ping it
// sends a window and each pong, with the time of day (MUTTER_DEBUG=ping).
class Mutter {
public:
    Mutter()
        : session(runtime.path())
    {
        if (session.address.isEmpty())
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" })
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("HOME"), runtime.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address);
        environment.insert(QStringLiteral("MUTTER_DEBUG"), QStringLiteral("ping"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(runtime.filePath(QStringLiteral("mutter.log")));
        start_child(process, QStringLiteral("mutter"),
            { "--headless", "--wayland", "--no-x11", "--wayland-display=kivo", "--virtual-monitor",
                QStringLiteral("%1x%2").arg(SCREEN.width()).arg(SCREEN.height()) });
        if (wait_for_file(runtime.filePath(QStringLiteral("kivo")), process))
            socket = runtime.filePath(QStringLiteral("kivo"));
    }
    ~Mutter() { stop_child(process); }
    Mutter(const Mutter&) = delete;
    Mutter& operator=(const Mutter&) = delete;

    QString log() const
    {
        QFile file(runtime.filePath(QStringLiteral("mutter.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir runtime;
    SessionBus session;
    QProcess process;
    QString socket; // the full path; empty when mutter did not start
};

// A pointer that moves as GNOME's remote desktop moves it: a session of mutter's remote desktop
// service on the session bus, which lives as long as this connection to the bus.
class RemoteDesktopPointer {
public:
    explicit RemoteDesktopPointer(const QString& session_address)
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
        if (!QTest::qWaitFor(ready, WAIT_MS) || created.arguments().isEmpty())
            return;
        const QString path = created.arguments().constFirst().value<QDBusObjectPath>().path();
        if (call(path, SESSION, QStringLiteral("Start")).type() == QDBusMessage::ReplyMessage)
            session = path;
    }
    ~RemoteDesktopPointer()
    {
        if (!session.isEmpty())
            call(session, SESSION, QStringLiteral("Stop"));
        QDBusConnection::disconnectFromBus(bus_name);
    }
    RemoteDesktopPointer(const RemoteDesktopPointer&) = delete;
    RemoteDesktopPointer& operator=(const RemoteDesktopPointer&) = delete;

    bool ready() const { return !session.isEmpty(); }

    // Moves the pointer by (dx, dy); the screen's edges stop it.
    bool move_by(double dx, double dy)
    {
        return call(session, SESSION, QStringLiteral("NotifyPointerMotionRelative"), { dx, dy })
                   .type()
            == QDBusMessage::ReplyMessage;
    }

private:
    inline static const QString SESSION = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");

    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
        const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Mutter.RemoteDesktop"), path, interface, method);
        message.setArguments(arguments);
        return bus.call(message, QDBus::Block, WAIT_MS);
    }

    QString bus_name;
    QDBusConnection bus;
    QString session;
};

// mutter's log lines of a ping sent and of its pong, each with the time of day.
struct Ping {
    QTime sent;
    QTime answered; // null while unanswered
};

// The pings in mutter's log, by serial.
std::map<uint, Ping> pings_in(const QString& log)
{
    static const QRegularExpression line(QStringLiteral(
        "(\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d): PING: (Sending ping with serial (\\d+)|Matching "
        "ping found for pong (\\d+))"));
    std::map<uint, Ping> pings;
    for (const QRegularExpressionMatch& match : line.globalMatch(log)) {
        const QTime time = QTime::fromString(match.captured(1), QStringLiteral("hh:mm:ss.zzz"));
        if (match.capturedLength(3) > 0)
            pings[match.captured(3).toUInt()].sent = time;
        else
            pings[match.captured(4).toUInt()].answered = time;
    }
    return pings;
}

// The program as a desktop session would start it: the given displays, its own runtime
// folder, the session bus, and accessibility on as a screen reader would turn it on.
class Kivo {
public:
    Kivo(const QString& wayland_socket, const QString& x_display, const QString& session_bus,
        const QStringList& settings = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland_socket);
        if (!x_display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), x_display);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session_bus);
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        for (const QString& setting : settings)
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.path());
        start_child(process, QStringLiteral(KIVO_BINARY), {});
    }

    ~Kivo()
    {
        const bool ended_early = process.state() == QProcess::NotRunning;
        stop_child(process);
        if (QTest::currentTestFailed())
            qWarning("kivo %s; its standard error:\n%s", ended_early ? "had ended" : "was stopped",
                process.readAllStandardError().constData());
    }
    Kivo(const Kivo&) = delete;
    Kivo& operator=(const Kivo&) = delete;

    // The platform plugin that the program loaded, by its library's name.
    QString platform_plugin() const
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
        if (!maps.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpression plugin(QStringLiteral("/platforms/(lib\\S+\\.so)"));
        return plugin.match(QString::fromUtf8(maps.readAll())).captured(1);
    }

    // Waits for the end; the time from `since`, or nothing if it did not end within WAIT_MS.
    std::optional<qint64> wait_for_end(const QElapsedTimer& since)
    {
        if (!process.waitForFinished(WAIT_MS))
            return std::nullopt;
        return since.elapsed();
    }

    bool ended_well() const
    {
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QTemporaryDir home;
    QProcess process;
};

// Figures of the close times, in milliseconds: printed, never judged.
void report(const char* what, std::vector<qint64> times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    qInfo("%s: %zu closes, press to exit in ms: min %lld, median %lld, max %lld", what,
        times.size(), static_cast<long long>(times.front()),
        static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()));
}

} // namespace

class TestCompositors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void weston_platform_rule_data();
    void weston_platform_rule();
    void weston_close_rounds_data();
    void weston_close_rounds();
    void sway_drag_data();
    void sway_drag();
    void sway_close_rounds();
    void mutter_pings_answered_while_digesting();
};

void TestCompositors::initTestCase()
{
    QStringList missing;
    for (const char* tool : { "weston", "Xwayland", "sway", "swaymsg", "mutter", "dbus-daemon" })
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    QVERIFY2(missing.isEmpty(),
        qPrintable("missing " + missing.join(u' ') + "; scripts/deps test installs them"));
}

void TestCompositors::weston_platform_rule_data()
{
    QTest::addColumn<bool>("xwayland");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("plugin");
    QTest::newRow("Wayland alone") << false << QStringList {} << "libqwayland-generic.so";
    QTest::newRow("Xwayland too: X11") << true << QStringList {} << "libqxcb.so";
    QTest::newRow("X display not answering: Wayland")
        << false << QStringList { "DISPLAY=:4093" } << "libqwayland-generic.so";
    QTest::newRow("the user's QT_QPA_PLATFORM=wayland")
        << true << QStringList { "QT_QPA_PLATFORM=wayland" } << "libqwayland-generic.so";
}

void TestCompositors::weston_platform_rule()
{
    QFETCH(bool, xwayland);
    QFETCH(QStringList, settings);
    QFETCH(QString, plugin);
    const Weston weston(xwayland);
    QVERIFY2(!weston.socket.isEmpty(), qPrintable("weston did not start:\n" + weston.log()));
    const SessionBus session(weston.runtime.path());
    QVERIFY2(!session.address.isEmpty(), "the session bus did not start");
    const AccessibilityBus accessibility(session.address);
    QVERIFY2(accessibility.connected(), "no accessibility bus");

    Kivo kivo(weston.socket, weston.x_display, session.address, settings);
    QVERIFY2(accessibility.wait_for(kivo.process.processId(), QStringLiteral("Close")),
        "the window did not show");
    QCOMPARE(kivo.platform_plugin(), plugin);
    // A screen reader can press the result box, as it presses a button.
    const auto result = accessibility.wait_for(kivo.process.processId(), QStringLiteral("Result"));
    QVERIFY2(result, "no result box");
    QCOMPARE(accessibility.action_name(*result, 0), QStringLiteral("Press"));
}

void TestCompositors::weston_close_rounds_data()
{
    QTest::addColumn<bool>("xwayland");
    QTest::newRow("Wayland") << false;
    QTest::newRow("X11 on Xwayland") << true;
}

// Each round ends by itself: a hung teardown is a process still there when the bound of
// WAIT_MS runs out, far beyond what a loaded machine adds to a close.
void TestCompositors::weston_close_rounds()
{
    QFETCH(bool, xwayland);
    const Weston weston(xwayland);
    QVERIFY2(!weston.socket.isEmpty(), qPrintable("weston did not start:\n" + weston.log()));
    const SessionBus session(weston.runtime.path());
    QVERIFY2(!session.address.isEmpty(), "the session bus did not start");
    const AccessibilityBus accessibility(session.address);
    QVERIFY2(accessibility.connected(), "no accessibility bus");

    std::vector<qint64> times;
    for (int round = 1; round <= ROUNDS; ++round) {
        Kivo kivo(weston.socket, weston.x_display, session.address);
        const auto close
            = accessibility.wait_for(kivo.process.processId(), QStringLiteral("Close"));
        QVERIFY2(close, qPrintable(QStringLiteral("round %1: no window").arg(round)));
        QElapsedTimer since;
        since.start();
        QVERIFY2(accessibility.press(*close),
            qPrintable(QStringLiteral("round %1: no press").arg(round)));
        const auto time = kivo.wait_for_end(since);
        QVERIFY2(time, qPrintable(QStringLiteral("round %1: still running").arg(round)));
        QVERIFY2(kivo.ended_well(),
            qPrintable(QStringLiteral("round %1: exit status %2")
                           .arg(round)
                           .arg(kivo.process.exitCode())));
        times.push_back(*time);
    }
    report(QTest::currentDataTag(), times);
}

void TestCompositors::sway_drag_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("empty part of the bar")
        << QPoint(200, 10) << QPoint(150, 100) << QPoint(150, 100);
    QTest::newRow("title text") << QPoint(12, 10) << QPoint(150, 100) << QPoint(0, 0);
}

// Native Wayland: the compositor moves the window from the press on the bar, the grabbed
// point staying under the pointer.
void TestCompositors::sway_drag()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, travel);
    QFETCH(QPoint, moved);
    const auto user = sway_user();
    if (!user)
        QSKIP("no unprivileged user to run sway");
    const Sway sway(*user);
    QVERIFY2(!sway.socket.isEmpty(), "sway did not start");
    VirtualPointer pointer(sway.socket, SCREEN);
    QVERIFY2(pointer.ready(), "sway offers no virtual pointer");
    const SessionBus session(sway.runtime.path());
    QVERIFY2(!session.address.isEmpty(), "the session bus did not start");

    Kivo kivo(sway.socket, {}, session.address);
    const qint64 pid = kivo.process.processId();
    const QRect start = sway.settled_window_of(pid);
    QVERIFY2(!start.isNull(), "the window did not show");
    QVERIFY(pointer.move_to(start.topLeft() + press));
    QVERIFY(pointer.press());
    // sway takes the grabbed point from where the pointer is when the program's request for the
    // move arrives, and nothing tells from outside when that is: the pointer rests meanwhile.
    QTest::qWait(1000);
    // Each step is sent again until the window has followed it or clearly will not.
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = start.topLeft() + press + travel * step / 5;
        const QRect followed(start.topLeft() + moved * step / 5, start.size());
        static_cast<void>(QTest::qWaitFor(
            [&] { return pointer.move_to(at) && sway.window_of(pid) == followed; }, 2000));
    }
    QVERIFY(pointer.release());
    QCOMPARE(sway.window_of(pid), QRect(start.topLeft() + moved, start.size()));
}

void TestCompositors::sway_close_rounds()
{
    const auto user = sway_user();
    if (!user)
        QSKIP("no unprivileged user to run sway");
    const Sway sway(*user);
    QVERIFY2(!sway.socket.isEmpty(), "sway did not start");
    VirtualPointer pointer(sway.socket, SCREEN);
    QVERIFY2(pointer.ready(), "sway offers no virtual pointer");
    const SessionBus session(sway.runtime.path());
    QVERIFY2(!session.address.isEmpty(), "the session bus did not start");
    const AccessibilityBus accessibility(session.address);
    QVERIFY2(accessibility.connected(), "no accessibility bus");

    std::vector<qint64> times;
    for (int round = 1; round <= ROUNDS; ++round) {
        Kivo kivo(sway.socket, {}, session.address);
        const qint64 pid = kivo.process.processId();
        // Where "x" is in the window, as the program tells a screen reader.
        const auto close = accessibility.wait_for(pid, QStringLiteral("Close"));
        QVERIFY2(close, qPrintable(QStringLiteral("round %1: no window").arg(round)));
        const QRect button = accessibility.extents_in_window(*close);
        const QRect window = sway.settled_window_of(pid);
        QVERIFY2(!window.isNull(),
            qPrintable(QStringLiteral("round %1: sway shows no window").arg(round)));
        QVERIFY(pointer.move_to(window.topLeft() + button.center()));
        QVERIFY(pointer.press());
        QElapsedTimer since;
        since.start();
        QVERIFY(pointer.release());
        const auto time = kivo.wait_for_end(since);
        QVERIFY2(time, qPrintable(QStringLiteral("round %1: still running").arg(round)));
        QVERIFY2(kivo.ended_well(),
            qPrintable(QStringLiteral("round %1: exit status %2")
                           .arg(round)
                           .arg(kivo.process.exitCode())));
        times.push_back(*time);
    }
    report("sway, Wayland", times);
}

// GNOME pings a window as the pointer moves over it and offers to end a program that leaves a
// ping unanswered for 5 s. Kivo answers while it digests a long file, on Wayland as on X11.
void TestCompositors::mutter_pings_answered_while_digesting()
{
    const Mutter mutter;
    QVERIFY2(!mutter.socket.isEmpty(), qPrintable("mutter did not start:\n" + mutter.log()));
    const AccessibilityBus accessibility(mutter.session.address);
    QVERIFY2(accessibility.connected(), "no accessibility bus");
    RemoteDesktopPointer pointer(mutter.session.address);
    QVERIFY2(pointer.ready(), "mutter's remote desktop gave no session");
    // 8 GiB of zeros, sparse: seconds of "sha256" even where the processor digests it fast.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zeros"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64 { 8 } << 30));
    file.close();

    // The file chosen and digested as a screen reader's user does it: "open", the file's name
    // in the dialog, its "Open", then "Kivo file".
    Kivo kivo(mutter.socket, {}, mutter.session.address);
    const qint64 pid = kivo.process.processId();
    const auto open = accessibility.wait_for(pid, QStringLiteral("open"));
    QVERIFY2(open && accessibility.press(*open), "\"open\" was not pressed");
    const auto name_field = accessibility.wait_for(pid, QStringLiteral("File name:"), Role::text);
    QVERIFY2(name_field && accessibility.set_text(*name_field, path), "no file name entered");
    const auto accept = accessibility.wait_for(pid, QStringLiteral("Open"), Role::push_button);
    QVERIFY2(accept && accessibility.press(*accept), "the dialog's \"Open\" was not pressed");
    const auto digest = accessibility.wait_for(pid, QStringLiteral("Kivo file"));
    QVERIFY2(digest && accessibility.press(*digest), "\"Kivo file\" was not pressed");
    QVERIFY2(
        QTest::qWaitFor([&] { return has_open(pid, path); }, WAIT_MS), "the digest did not start");

    // The pointer sweeps the screen in rows closer than the window is high, so it crosses the
    // window wherever mutter placed it, until mutter pings; then it stays over the window.
    const qsizetype before = mutter.log().size();
    QVERIFY(pointer.move_by(-SCREEN.width(), -SCREEN.height()));
    const auto pinged = [&] { return !pings_in(mutter.log().mid(before)).empty(); };
    for (int row = 0; row < 8 && !pinged(); ++row) {
        QVERIFY(pointer.move_by(0, row == 0 ? 60 : 100));
        for (int step = 0; step < SCREEN.width() / 32 && !pinged(); ++step)
            QVERIFY(pointer.move_by(row % 2 ? -32 : 32, 0));
    }
    QVERIFY2(pinged(), "mutter sent no ping");

    // Each pong comes while the file is still read, within a second of its ping; mutter pings
    // again at the first move after a pong. Pongs are counted before the file is looked at, so
    // those counted came during the digest.
    int answered_while_reading = 0;
    int longest = 0;
    for (int move = 0; answered_while_reading < 3 && has_open(pid, path); ++move) {
        QVERIFY(pointer.move_by(move % 2 ? -2 : 2, 0));
        QTest::qWait(20);
        int answered = 0;
        for (const auto& [serial, ping] : pings_in(mutter.log().mid(before))) {
            if (!ping.sent.isValid() || !ping.answered.isValid())
                continue;
            const int delay = ping.sent.msecsTo(ping.answered);
            QVERIFY2(delay <= PONG_MS,
                qPrintable(QStringLiteral("ping %1 answered after %2 ms").arg(serial).arg(delay)));
            longest = std::max(longest, delay);
            ++answered;
        }
        if (has_open(pid, path))
            answered_while_reading = answered;
    }
    QVERIFY2(answered_while_reading >= 3,
        qPrintable(QStringLiteral("%1 pings answered while the file was read")
                       .arg(answered_while_reading)));
    qInfo("mutter: %d pings answered while the file was read, the slowest after %d ms",
        answered_while_reading, longest);
}

QTEST_GUILESS_MAIN(TestCompositors)
#include "test_compositors.moc"
