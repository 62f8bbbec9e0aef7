// SPDX-License-Identifier: MIT
// The real program under headless Wayland compositors: weston alone and with Xwayland, sway,
// and mutter, each with its own socket, runtime folder and session bus. weston takes no injected
// input, so there "x" is pressed as a screen reader presses it, through AT-SPI; under sway a
// virtual pointer drags and clicks as a mouse does, and under mutter the pointer moves as its
// remote desktop service moves it.
#include "accessibility.h"
#include "compositors.h"
#include "files.h"
#include "kivo_process.h"
#include "processes.h"
#include "virtual_pointer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Start-and-close rounds per platform: a teardown that hangs now and then shows within them.
constexpr int ROUNDS = 20;
// Bounds the three pings and pongs of a digest, each pong due within PONG_MS of its ping.
constexpr int PINGS_MS = 3 * WAIT_MS;

// The session bus a desktop session gives its programs, and the accessibility bus on it.
struct SessionBuses {
    // Starts both, the session bus with its socket in `folder`; why they did not start, or empty.
    QString start(const QString& folder)
    {
        if (session.emplace(folder).address.isEmpty())
            return QStringLiteral("the session bus did not start");
        if (!accessibility.emplace(session->address).connected())
            return QStringLiteral("no accessibility bus");
        return {};
    }

    std::optional<SessionBus> session;
    std::optional<AccessibilityBus> accessibility;
};

// weston and the buses beside it, each started once the one before it runs.
struct WestonDesktop {
    explicit WestonDesktop(bool xwayland)
        : weston(xwayland)
    {
        failure = weston.socket.isEmpty() ? "weston did not start:\n" + weston.log()
                                          : buses.start(weston.runtime.path());
    }

    QString failure; // why the desktop is not ready; empty when it is
    Weston weston;
    SessionBuses buses;
};

// sway with a virtual pointer and the buses beside it, each started once the one before it
// runs.
struct SwayDesktop {
    explicit SwayDesktop(const passwd& user)
        : sway(user)
    {
        if (sway.socket.isEmpty())
            failure = QStringLiteral("sway did not start");
        else if (!pointer.emplace(sway.socket, SCREEN).ready())
            failure = QStringLiteral("sway offers no virtual pointer");
        else
            failure = buses.start(sway.runtime.path());
    }

    QString failure; // why the desktop is not ready; empty when it is
    Sway sway;
    std::optional<VirtualPointer> pointer;
    SessionBuses buses;
};

// The program as a desktop session would start it: the given displays, the session bus, and
// accessibility on as a screen reader would turn it on.
class Kivo : public KivoProcess {
public:
    Kivo(const QString& wayland_socket, const QString& x_display, const QString& session_bus,
        const QStringList& settings = {})
        : KivoProcess(
            QStringList { "WAYLAND_DISPLAY=" + wayland_socket,
                "DBUS_SESSION_BUS_ADDRESS=" + session_bus, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1" }
            + (x_display.isEmpty() ? QStringList() : QStringList { "DISPLAY=" + x_display })
            + settings)
    {
    }

    // The platform plugin that the program loaded, by its library's name.
    QString platform_plugin() const
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
        if (!maps.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpression plugin(QStringLiteral("/platforms/(lib\\S+\\.so)"));
        return plugin.match(QString::fromUtf8(maps.readAll())).captured(1);
    }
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
    void weston_desktops_side_by_side();
    void sway_drag_data();
    void sway_drag();
    void sway_close_rounds();
    void sway_clipboard_verdict();
    void mutter_pings_answered_while_digesting();
    void sway_progress_and_stop();
};

void TestCompositors::initTestCase()
{
    const QString missing
        = missing_tools({ "weston", "Xwayland", "sway", "swaymsg", "mutter", "dbus-daemon" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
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
    const WestonDesktop desktop(xwayland);
    QVERIFY2(desktop.failure.isEmpty(), qPrintable(desktop.failure));
    const AccessibilityBus& accessibility = *desktop.buses.accessibility;

    Kivo kivo(
        desktop.weston.socket, desktop.weston.x_display, desktop.buses.session->address, settings);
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
    const WestonDesktop desktop(xwayland);
    QVERIFY2(desktop.failure.isEmpty(), qPrintable(desktop.failure));
    const AccessibilityBus& accessibility = *desktop.buses.accessibility;

    std::vector<qint64> times;
    for (int round = 1; round <= ROUNDS; ++round) {
        Kivo kivo(desktop.weston.socket, desktop.weston.x_display, desktop.buses.session->address);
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

// Two desktops at once, as when end-to-end programs run side by side: the program on each shows
// on its own desktop's accessibility bus, which the other desktop leaves alone.
void TestCompositors::weston_desktops_side_by_side()
{
    const WestonDesktop first(false);
    QVERIFY2(first.failure.isEmpty(), qPrintable(first.failure));
    const WestonDesktop second(false);
    QVERIFY2(second.failure.isEmpty(), qPrintable(second.failure));
    for (const WestonDesktop* desktop : { &first, &second }) {
        const Kivo kivo(desktop->weston.socket, {}, desktop->buses.session->address);
        QVERIFY2(desktop->buses.accessibility->wait_for(
                     kivo.process.processId(), QStringLiteral("Close")),
            "the window did not show");
    }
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
    SwayDesktop desktop(*user);
    QVERIFY2(desktop.failure.isEmpty(), qPrintable(desktop.failure));
    const Sway& sway = desktop.sway;
    VirtualPointer& pointer = *desktop.pointer;

    Kivo kivo(sway.socket, {}, desktop.buses.session->address);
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
    SwayDesktop desktop(*user);
    QVERIFY2(desktop.failure.isEmpty(), qPrintable(desktop.failure));
    const Sway& sway = desktop.sway;
    VirtualPointer& pointer = *desktop.pointer;
    const AccessibilityBus& accessibility = *desktop.buses.accessibility;

    std::vector<qint64> times;
    for (int round = 1; round <= ROUNDS; ++round) {
        Kivo kivo(sway.socket, {}, desktop.buses.session->address);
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

// Under sway, which gives a new window the keyboard and so its client the clipboard: the digest
// of a typed text compared with what another Wayland program holds there, the verdict told to a
// screen reader.
void TestCompositors::sway_clipboard_verdict()
{
    const QString missing = missing_tools({ "wl-copy", "wl-paste" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const auto user = sway_user();
    if (!user)
        QSKIP("no unprivileged user to run sway");
    const SwayDesktop desktop(*user);
    QVERIFY2(desktop.failure.isEmpty(), qPrintable(desktop.failure));
    const AccessibilityBus& accessibility = *desktop.buses.accessibility;
    QProcessEnvironment on_sway = QProcessEnvironment::systemEnvironment();
    on_sway.insert(QStringLiteral("WAYLAND_DISPLAY"), desktop.sway.socket);
    on_sway.insert(QStringLiteral("XDG_RUNTIME_DIR"), desktop.sway.runtime.path());
    // wl-copy holds the clipboard through sway's data-control protocol, without a window.
    QProcess owner;
    owner.setProcessEnvironment(on_sway);
    start_child(owner, QStringLiteral("wl-copy"), { "--foreground" });
    // FIPS 180-2, appendix B.1: SHA-256 of "abc".
    owner.write("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    owner.closeWriteChannel();
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return run(QStringLiteral("wl-paste"), { "--list-types" }, {}, on_sway).ok; },
            WAIT_MS),
        "wl-copy did not take the clipboard");

    Kivo kivo(desktop.sway.socket, {}, desktop.buses.session->address);
    const qint64 pid = kivo.process.processId();
    const auto field = accessibility.wait_for(pid, QStringLiteral("Text to digest"), Role::text);
    QVERIFY2(field && accessibility.set_text(*field, QStringLiteral("abc")), "no text entered");
    const auto button = accessibility.wait_for(pid, QStringLiteral("Kivo text"), Role::push_button);
    QVERIFY2(button && accessibility.press(*button), "\"Kivo text\" was not pressed");
    QVERIFY2(
        accessibility.wait_for(pid, QStringLiteral("The digest matches the one on the clipboard")),
        "no verdict told");
    stop_child(owner);
}

// Under sway, a long digest chosen and started over the accessibility bus: from half a second on,
// its progress is a progress bar whose value rises, named by the progress line; "Kivo file"
// reads "Stop" meanwhile, and pressed, it stops the digest: the info line says so, and the
// progress is gone.
void TestCompositors::sway_progress_and_stop()
{
    const auto user = sway_user();
    if (!user)
        QSKIP("no unprivileged user to run sway");
    const SwayDesktop desktop(*user);
    QVERIFY2(desktop.failure.isEmpty(), qPrintable(desktop.failure));
    const AccessibilityBus& accessibility = *desktop.buses.accessibility;
    QTemporaryDir folder;
    // Seconds of sha256, rising a few per cent every second.
    const QString path = zero_file(folder.filePath(QStringLiteral("zeros")), qint64 { 1 } << 34);
    QVERIFY(!path.isEmpty());
    Kivo kivo(desktop.sway.socket, {}, desktop.buses.session->address);
    const qint64 pid = kivo.process.processId();
    const auto open = accessibility.wait_for(pid, QStringLiteral("open"));
    QVERIFY2(open && accessibility.press(*open), "\"open\" was not pressed");
    const auto name_field = accessibility.wait_for(pid, QStringLiteral("File name:"), Role::text);
    QVERIFY2(name_field && accessibility.set_text(*name_field, path), "no file name entered");
    const auto accept = accessibility.wait_for(pid, QStringLiteral("Open"), Role::push_button);
    QVERIFY2(accept && accessibility.press(*accept), "the dialog's \"Open\" was not pressed");
    // Looked up at rest: while a file is digested, each call waits for a pass of events.
    const auto progress = accessibility.wait_for(pid, QString(), Role::progress_bar);
    QVERIFY2(progress, "no progress bar");
    const auto digest = accessibility.wait_for(pid, QStringLiteral("Kivo file"), Role::push_button);
    QVERIFY2(digest && accessibility.press(*digest), "\"Kivo file\" was not pressed");
    QVERIFY2(
        QTest::qWaitFor([&] { return has_open(pid, path); }, WAIT_MS), "the digest did not start");
    QVERIFY2(QTest::qWaitFor([&] { return accessibility.showing(*progress); }, WAIT_MS),
        "the progress did not show");
    const std::optional<double> first = accessibility.value(*progress);
    QTest::qWait(1000);
    const std::optional<double> second = accessibility.value(*progress);
    const QString line = accessibility.name(*progress);
    QVERIFY2(has_open(pid, path), "the digest ended before its progress was looked at");
    QVERIFY(first && second);
    QVERIFY2(
        *second > *first, qPrintable(QStringLiteral("%1 % then %2 %").arg(*first).arg(*second)));
    // The name is read after the value, and the digest goes on between the two.
    static const QRegularExpression shown(QStringLiteral("^sha256 of zeros: (\\d+) % \u00b7 "));
    const QRegularExpressionMatch percent = shown.match(line);
    QVERIFY2(percent.hasMatch() && percent.captured(1).toInt() >= *second
            && line.contains(QStringLiteral(" of 17.2 GB"))
            && line.contains(QStringLiteral(" left")),
        qPrintable(line));

    QCOMPARE(accessibility.name(*digest), QStringLiteral("Stop"));
    QVERIFY2(accessibility.press(*digest), "\"Stop\" was not pressed");
    QVERIFY2(QTest::qWaitFor([&] { return !has_open(pid, path); }, WAIT_MS), "no stop");
    QVERIFY2(accessibility.wait_for(pid, QStringLiteral("sha256 digest of zeros stopped")),
        "the info line does not say the digest stopped");
    QVERIFY(!accessibility.showing(*progress));
    QVERIFY(accessibility.wait_for(pid, QStringLiteral("Kivo file"), Role::push_button));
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
    // 1 TiB of zeros, sparse: minutes of "sha256" even on a processor that digests 3 GB/s, so
    // the digest outlasts the sweep and the pings below, which wait at most PINGS_MS.
    QTemporaryDir folder;
    const QString path = zero_file(folder.filePath(QStringLiteral("zeros")), qint64 { 1 } << 40);
    QVERIFY(!path.isEmpty());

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
    const auto pinged = [&] { return !Mutter::pings_in(mutter.log().mid(before)).empty(); };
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
    const QDeadlineTimer bound(PINGS_MS);
    for (int move = 0; answered_while_reading < 3 && has_open(pid, path) && !bound.hasExpired();
         ++move) {
        QVERIFY(pointer.move_by(move % 2 ? -2 : 2, 0));
        QTest::qWait(20);
        int answered = 0;
        for (const auto& [serial, ping] : Mutter::pings_in(mutter.log().mid(before))) {
            if (!ping.sent.isValid())
                continue;
            // One left unanswered is a fault as soon as it is older than PONG_MS.
            QVERIFY2(ping.answered.isValid() || ping.sent.msecsTo(QTime::currentTime()) <= PONG_MS,
                qPrintable(QStringLiteral("ping %1 unanswered after %2 ms")
                               .arg(serial)
                               .arg(ping.sent.msecsTo(QTime::currentTime()))));
            if (!ping.answered.isValid())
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
        qPrintable(QStringLiteral("%1 pings answered in %2 ms while the file was read, of %3 "
                                  "that mutter sent")
                       .arg(answered_while_reading)
                       .arg(PINGS_MS)
                       .arg(Mutter::pings_in(mutter.log().mid(before)).size())));
    qInfo("mutter: %d pings answered while the file was read, the slowest after %d ms",
        answered_while_reading, longest);
}

QTEST_GUILESS_MAIN(TestCompositors)
#include "test_compositors.moc"
