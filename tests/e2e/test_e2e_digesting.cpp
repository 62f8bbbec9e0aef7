// SPDX-License-Identifier: MIT
// The real program in its own Xvfb server while it digests a file that takes it seconds: it
// answers the window manager as a live program does, shows its progress, stops at once on Escape
// and "Stop", ends at once on "x", the window manager's close and a signal, and takes the user's
// other clicks and keys once the digest has ended, in their order and as an idle window takes
// them; a held key presses once.
#include "accessibility.h"
#include "compositors.h"
#include "files.h"
#include "kivo_on_x11.h"
#include "processes.h"
#include "window_manager_messages.h"
#include "x_server.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <csignal>
#include <sys/types.h>

namespace {

// A file that takes Kivo seconds to digest: 2^30 zero bytes, sparse, under SHA3-512 (the
// slowest of the twelve, 200 MB/s on this project's machine), and their digest by
// rhash --sha3-512 and openssl dgst -sha3-512.
constexpr qint64 LONG_DIGEST_BYTES = qint64 { 1 } << 30;
constexpr int SHA3_512_ROW = 10; // in the drop-down list
const QByteArray LONG_DIGEST = "d05114e8855a902943c9c9cf5f983a65745e66025f67637c7883e797014dfe41"
                               "1a6423df85a2d23cce77df6bdb00fac569f8b3dc79ddd86ca68de6605c1e4bb5";
// Bounds the digest of that file in a sanitizer build on a loaded machine, many times over.
constexpr int LONG_DIGEST_MS = 180000;
// A stop, a close and a signal act within this, as "x" does on an idle window.
constexpr qint64 STOP_MS = 200;
// The progress shows from this far into a digest.
constexpr int PROGRESS_MS = 500;
// The info line, in window coordinates: where the progress shows.
constexpr QRect INFO_LINE { 10, 158, 380, 14 };

// The pixels of `image` in the window's orange (255, 165, 0), or near it where text is smoothed.
int orange_pixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            count += colour.red() > 200 && colour.green() > 110 && colour.green() < 190
                    && colour.blue() < 60
                ? 1
                : 0;
        }
    return count;
}

QString long_digest_file(const QTemporaryDir& folder)
{
    return zero_file(folder.filePath(QStringLiteral("zeros")), LONG_DIGEST_BYTES);
}

// Whether the program has `path` open: from the start of its digest until the end.
bool reading(const KivoOnX11& kivo, const QString& path)
{
    return has_open(kivo.process.processId(), path);
}

// The bytes the process `pid` has read so far, by any read (/proc/PID/io's rchar); -1 when
// unknown.
qint64 bytes_read(qint64 pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    return -1;
}

// Starts the digest of a long file under SHA3-512 in a new program's window, and waits until
// the file is being read.
bool start_long_digest(KivoOnX11& kivo, const QString& path)
{
    return kivo.show_window() && choose_algorithm(kivo, SHA3_512_ROW) && choose_file(kivo, path)
        && click(ORIGIN + FILE_BUTTON)
        && QTest::qWaitFor([&] { return reading(kivo, path); }, WAIT_MS);
}

// The program on the X server with the accessibility bus of `session` turned on, as a screen
// reader turns it on.
class AccessibleKivo : public KivoProcess {
public:
    explicit AccessibleKivo(const SessionBus& session)
        : KivoProcess({ "DISPLAY=" + qEnvironmentVariable("DISPLAY"),
            "DBUS_SESSION_BUS_ADDRESS=" + session.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1" })
    {
    }

    qint64 pid() const { return process.processId(); }
};

// Chooses `path` as a screen reader's user does: "open", the file's name in the dialog, "Open".
bool choose_over_the_bus(const AccessibilityBus& bus, qint64 pid, const QString& path)
{
    const auto open = bus.wait_for(pid, QStringLiteral("open"));
    if (!open || !bus.press(*open))
        return false;
    const auto name_field = bus.wait_for(pid, QStringLiteral("File name:"), Role::text);
    if (!name_field || !bus.set_text(*name_field, path))
        return false;
    const auto accept = bus.wait_for(pid, QStringLiteral("Open"), Role::push_button);
    return accept && bus.press(*accept)
        && bus.wait_for(pid, QStringLiteral("Kivo file"), Role::push_button).has_value();
}

// The notifications shown among `events`: each a sentence said once.
int notifications_shown(const AccessibilityBus& bus, const AccessibilityEvents& events)
{
    int count = 0;
    for (const AccessibilityEvent& event : events.heard)
        count += event.kind == "StateChanged" && event.detail == "showing" && event.detail1 == 1
                && bus.role_name(event.source) == "notification"
            ? 1
            : 0;
    return count;
}

} // namespace

class TestE2eDigesting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void answers_while_digesting();
    void stop_while_digesting_data();
    void stop_while_digesting();
    void progress_shows_while_digesting();
    void list_keys_that_waited();
    void held_space_presses_once();
    void presses_in_their_order_by_every_way();
    void spaced_presses_over_the_bus_each_run();
    void held_space_presses_once_with_a_listener();

private:
    XServer x_server;
    QTemporaryDir bus_folder;
    std::optional<SessionBus> session;
};

void TestE2eDigesting::initTestCase()
{
    const QString missing
        = missing_tools({ "Xvfb", "xdotool", "xclip", "xwininfo", "import", "rhash" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(x_server.start(), qPrintable("Xvfb did not start: " + x_server.errors()));
    qputenv("DISPLAY", x_server.display().toLatin1());
    QVERIFY2(!session.emplace(bus_folder.path()).address.isEmpty(), "no session bus");
}

void TestE2eDigesting::init()
{
    QVERIFY2(x_server.running(), qPrintable("Xvfb has ended: " + x_server.errors()));
}

// While a long file is digested the window answers the window manager's pings, as a desktop
// sends them to tell a hung program, and leaves the user's clicks until the digest has ended.
void TestE2eDigesting::answers_while_digesting()
{
    QTemporaryDir folder;
    const QString path = long_digest_file(folder);
    QVERIFY(!path.isEmpty());
    WindowManagerMessages window_manager_messages;
    QVERIFY2(window_manager_messages.connected(), "no connection to the X server");
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    // The program holds the clipboard, for another program to read during the digest.
    QCOMPARE(copy_result(), QByteArray(" \n"));
    QVERIFY2(start_long_digest(kivo, path), "the digest did not start");

    // Each ping is answered while the file is still being read. A digest that ends before the
    // test has pinged three times would leave the test nothing to judge: it lasts seconds.
    for (uint32_t round = 1; round <= 3; ++round) {
        QVERIFY2(window_manager_messages.ping(kivo.window, round, PONG_MS),
            qPrintable(
                QStringLiteral("ping %1 not answered within %2 ms").arg(round).arg(PONG_MS)));
        QVERIFY2(reading(kivo, path), "the digest ended before the test could ping");
    }

    // A press on the result box, then a click on "Kivo text". Once the next ping is answered the
    // program has seen both; neither has run: the clipboard, which the program still hands to
    // another program that reads it, holds what it held.
    QVERIFY(click(ORIGIN + RESULT_BOX));
    QVERIFY(click(ORIGIN + TEXT_BUTTON));
    QVERIFY2(window_manager_messages.ping(kivo.window, 4, PONG_MS), "ping after the clicks");
    QCOMPARE(clipboard(), QByteArray(" \n"));
    QVERIFY2(reading(kivo, path), "the digest ended before the clicks were judged");

    // After the digest, in their order: the press copies the file's digest, then "Kivo text"
    // shows the digest of the empty input field.
    QVERIFY2(QTest::qWaitFor([&] { return !reading(kivo, path); }, LONG_DIGEST_MS),
        "the digest did not end");
    QByteArray copied;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            copied = clipboard();
            return !copied.isEmpty() && copied != " \n";
        },
        WAIT_MS));
    QCOMPARE(copied, LONG_DIGEST + '\n');
    QCOMPARE(copy_result(), reference_digest({ "rhash", "--sha3-512", "-" }, {}) + '\n');
}

void TestE2eDigesting::stop_while_digesting_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Escape") << "Escape" << false;
    QTest::newRow("\"Stop\" clicked") << "Stop" << false;
    QTest::newRow("\"x\" clicked") << "x" << true;
    QTest::newRow("the window manager's close") << "close" << true;
    QTest::newRow("SIGTERM") << "SIGTERM" << true;
    QTest::newRow("SIGINT") << "SIGINT" << true;
}

// A stop, a close and a signal during a digest act within STOP_MS of the request, timed from it
// to the file closed, or to the program's end. After a stop no digest shows, and a click made
// during the digest is forgotten: the result box holds what it held before.
void TestE2eDigesting::stop_while_digesting()
{
    QFETCH(QString, request);
    QFETCH(bool, ends);
    QTemporaryDir folder;
    const QString path = long_digest_file(folder);
    QVERIFY(!path.isEmpty());
    WindowManagerMessages window_manager_messages;
    QVERIFY2(window_manager_messages.connected(), "no connection to the X server");
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    const std::optional<QPoint> close_button = shown_close_button();
    QVERIFY2(close_button, "no \"x\" in the title bar");
    QVERIFY2(start_long_digest(kivo, path), "the digest did not start");
    // Waits for the digest; the pointer stays over the window, which then has the keyboard.
    QVERIFY(click(ORIGIN + TEXT_BUTTON));
    QVERIFY2(window_manager_messages.ping(kivo.window, 1, PONG_MS), "no ping answered");

    QElapsedTimer since;
    if (request == "Escape") {
        QVERIFY(xdo({ "key", "Escape" }));
    } else if (request == "Stop") {
        QVERIFY(click(ORIGIN + FILE_BUTTON));
    } else if (request == "x") {
        QVERIFY(click(ORIGIN + *close_button));
    } else if (request == "close") {
        window_manager_messages.close(kivo.window);
    } else {
        QCOMPARE(::kill(static_cast<pid_t>(kivo.process.processId()),
                     request == "SIGTERM" ? SIGTERM : SIGINT),
            0);
    }
    // The request has reached the X server, or the program, once the tool has returned.
    since.start();
    if (ends) {
        const std::optional<qint64> time = kivo.wait_for_end(since);
        QVERIFY2(time, "the program did not end");
        qInfo("ended %lld ms after the request", static_cast<long long>(*time));
        QVERIFY2(*time <= STOP_MS, qPrintable(QStringLiteral("ended after %1 ms").arg(*time)));
        QVERIFY(kivo.ended_well());
        return;
    }
    QVERIFY2(
        QTest::qWaitFor([&] { return !reading(kivo, path); }, WAIT_MS), "the digest did not stop");
    const qint64 time = since.elapsed();
    qInfo("stopped %lld ms after the request", static_cast<long long>(time));
    QVERIFY2(time <= STOP_MS, qPrintable(QStringLiteral("stopped after %1 ms").arg(time)));
    QVERIFY(window_manager_messages.ping(kivo.window, 2, PONG_MS));
    QCOMPARE(copy_result(), QByteArray(" \n"));
    QVERIFY(kivo.running());
}

// From PROGRESS_MS into the digest, the info line's place shows the progress, which changes
// as the file is read; before it, nothing.
void TestE2eDigesting::progress_shows_while_digesting()
{
    QTemporaryDir folder;
    const QString path = long_digest_file(folder);
    QVERIFY(!path.isEmpty());
    KivoOnX11 kivo;
    QVERIFY2(start_long_digest(kivo, path), "the digest did not start");
    QElapsedTimer since;
    since.start();
    const QRect line(ORIGIN + INFO_LINE.topLeft(), INFO_LINE.size());
    const QImage early = screenshot().copy(line);
    QVERIFY(!early.isNull());
    if (since.elapsed() < PROGRESS_MS)
        QCOMPARE(orange_pixels(early), 0);
    QTest::qWait(PROGRESS_MS + 300);
    const QImage first = screenshot().copy(line);
    QTest::qWait(700);
    const QImage second = screenshot().copy(line);
    QVERIFY2(reading(kivo, path), "the digest ended before the progress was looked at");
    QVERIFY2(orange_pixels(first) > 20, "no progress shown");
    QVERIFY2(orange_pixels(second) > 20, "no progress shown");
    QVERIFY2(first != second, "the progress did not change");
}

// Under a window manager, as on a desktop: the list opened with the pointer during a digest, Up
// twice and Return. Once the digest has ended they choose sha3_256, two above sha3_512, as on an
// idle window, and the input field holds only what was typed into it, with no line feed.
void TestE2eDigesting::list_keys_that_waited()
{
    const QString missing = missing_tools({ "openbox" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    WindowManager window_manager;
    QVERIFY2(
        window_manager.start(), qPrintable("openbox did not start: " + window_manager.errors()));
    QTemporaryDir folder;
    const QString path = long_digest_file(folder);
    QVERIFY(!path.isEmpty());
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window() && choose_algorithm(kivo, SHA3_512_ROW) && choose_file(kivo, path),
        "no window, or no file chosen");
    QVERIFY(enter_text({ "Z1" }));
    QVERIFY(click(ORIGIN + FILE_BUTTON));
    QVERIFY2(QTest::qWaitFor([&] { return reading(kivo, path); }, WAIT_MS), "no digest started");

    QVERIFY(click(ORIGIN + COMBO_ARROW));
    QVERIFY(xdo({ "key", "Up", "Up", "Return" }));
    QVERIFY2(reading(kivo, path), "the digest ended before the keys were pressed");
    QVERIFY2(QTest::qWaitFor([&] { return !reading(kivo, path); }, LONG_DIGEST_MS),
        "the digest did not end");
    QVERIFY(kivo.wait_until_alone());

    QVERIFY(click(ORIGIN + TEXT_BUTTON));
    QCOMPARE(copy_result(), reference_digest({ "rhash", "--sha3-256", "-" }, "Z1") + '\n');
}

// Space held on the focused "Kivo file" for 2.5 s, through the X server's own key repeat: one
// digest, one reading of the file.
void TestE2eDigesting::held_space_presses_once()
{
    QTemporaryDir folder;
    // A third of a second to digest under SHA3-512 here, so that repeats come during a digest
    // and between two.
    constexpr qint64 size = qint64 { 1 } << 26;
    const QString path = zero_file(folder.filePath(QStringLiteral("zeros")), size);
    QVERIFY(!path.isEmpty());
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window() && choose_algorithm(kivo, SHA3_512_ROW) && choose_file(kivo, path),
        "no window, or no file chosen");
    // Out of the input field to the drop-down box, then to "Kivo file".
    QVERIFY(move_to(ORIGIN + PANEL) && xdo({ "key", "ctrl+Tab", "Tab" }));
    // Answered once the program has taken the keys.
    WindowManagerMessages window_manager_messages;
    QVERIFY2(window_manager_messages.connected(), "no connection to the X server");
    QVERIFY(window_manager_messages.ping(kivo.window, 1, PONG_MS));
    const qint64 before = bytes_read(kivo.process.processId());
    QVERIFY(before >= 0);

    QVERIFY(xdo({ "keydown", "space" }));
    QTest::qWait(2500);
    QVERIFY(xdo({ "keyup", "space" }));
    QVERIFY(window_manager_messages.ping(kivo.window, 2, PONG_MS));
    QVERIFY2(QTest::qWaitFor([&] { return !reading(kivo, path); }, LONG_DIGEST_MS),
        "the digest did not end");
    const qint64 read = bytes_read(kivo.process.processId()) - before;
    QVERIFY2(read >= size && read < 2 * size,
        qPrintable(QStringLiteral("the file was read %1 times").arg(double(read) / size)));
}

// During a digest, "Z" typed into the input field, then "Kivo text" pressed over the
// accessibility bus: once the digest has ended, the text digested is the one with "Z", as on an
// idle window.
void TestE2eDigesting::presses_in_their_order_by_every_way()
{
    const AccessibilityBus bus(session->address);
    QVERIFY2(bus.connected(), "no accessibility bus");
    QTemporaryDir folder;
    // Seconds of sha256.
    const QString path = zero_file(folder.filePath(QStringLiteral("zeros")), qint64 { 1 } << 32);
    QVERIFY(!path.isEmpty());
    AccessibleKivo kivo(*session);
    const auto field = bus.wait_for(kivo.pid(), QStringLiteral("Text to digest"), Role::text);
    QVERIFY2(field && bus.set_text(*field, QStringLiteral("abc")), "no text entered");
    QVERIFY2(choose_over_the_bus(bus, kivo.pid(), path), "no file chosen");
    const auto text_button
        = bus.wait_for(kivo.pid(), QStringLiteral("Kivo text"), Role::push_button);
    const auto file_button
        = bus.wait_for(kivo.pid(), QStringLiteral("Kivo file"), Role::push_button);
    QVERIFY(text_button && file_button);
    // The keys go to the window under the pointer, and there to the input field.
    QVERIFY(move_to(ORIGIN + PANEL) && xdo({ "key", "ctrl+End" }));
    QVERIFY(bus.press(*file_button));
    QVERIFY2(QTest::qWaitFor([&] { return has_open(kivo.pid(), path); }, WAIT_MS),
        "the digest did not start");

    QVERIFY(type(QStringLiteral("Z")));
    QTest::qWait(300);
    QVERIFY(bus.press(*text_button));
    QVERIFY2(has_open(kivo.pid(), path), "the digest ended before both were pressed");
    // The digest ends at once, at the file's new end, however slow the machine.
    QVERIFY(QFile::resize(path, 0));
    QVERIFY2(bus.wait_for(kivo.pid(), QStringLiteral("sha256 hash for input 'abcZ'")),
        "\"abcZ\" was not digested");
    const auto result = bus.wait_for(kivo.pid(), QStringLiteral("Result"), Role::text);
    QVERIFY(result);
    QCOMPARE(bus.text(*result).toLatin1(), reference_digest({ "rhash", "--sha256", "-" }, "abcZ"));
    QCOMPARE(bus.text(*field), QStringLiteral("abcZ"));
}

// Twenty presses of "Kivo text" over the accessibility bus, 0.2 s apart, during a digest: each
// runs once the digest has ended, and each result is said once.
void TestE2eDigesting::spaced_presses_over_the_bus_each_run()
{
    const AccessibilityBus bus(session->address);
    AccessibilityEvents events(bus, { "object:state-changed:showing" });
    QVERIFY2(events.listening(), "no events from the accessibility bus");
    QTemporaryDir folder;
    const QString path = zero_file(folder.filePath(QStringLiteral("zeros")), qint64 { 1 } << 40);
    QVERIFY(!path.isEmpty());
    AccessibleKivo kivo(*session);
    const auto field = bus.wait_for(kivo.pid(), QStringLiteral("Text to digest"), Role::text);
    QVERIFY2(field && bus.set_text(*field, QStringLiteral("abc")), "no text entered");
    QVERIFY2(choose_over_the_bus(bus, kivo.pid(), path), "no file chosen");
    const auto text_button
        = bus.wait_for(kivo.pid(), QStringLiteral("Kivo text"), Role::push_button);
    const auto file_button
        = bus.wait_for(kivo.pid(), QStringLiteral("Kivo file"), Role::push_button);
    QVERIFY(text_button && file_button);
    QVERIFY(bus.press(*file_button));
    QVERIFY2(QTest::qWaitFor([&] { return has_open(kivo.pid(), path); }, WAIT_MS),
        "the digest did not start");

    constexpr int PRESSES = 20;
    for (int press = 0; press < PRESSES; ++press) {
        QVERIFY(bus.press(*text_button));
        QTest::qWait(200);
    }
    QVERIFY2(has_open(kivo.pid(), path), "the digest ended before the presses");
    events.heard.clear();
    // A stop would forget the presses: the digest ends at the file's end instead, which comes at
    // once as the file is cut short.
    QVERIFY(QFile::resize(path, 0));
    // The digest's end is said too, then each result. A name is read as its event arrives, by
    // when the next sentence may have taken its place: the sentences are counted.
    QTRY_COMPARE_WITH_TIMEOUT(notifications_shown(bus, events), PRESSES + 1, LONG_DIGEST_MS);
    QTest::qWait(500); // where one more would come
    QCOMPARE(notifications_shown(bus, events), PRESSES + 1);
}

// As held_space_presses_once, with a client listening on the accessibility bus as Orca does, for
// three holds.
void TestE2eDigesting::held_space_presses_once_with_a_listener()
{
    const AccessibilityBus bus(session->address);
    AccessibilityEvents events(bus, { "object:state-changed:showing", "object:text-caret-moved" });
    QVERIFY2(events.listening(), "no events from the accessibility bus");
    QTemporaryDir folder;
    // A quarter of a second of sha256 here, so that repeats come during a digest and between two.
    constexpr qint64 size = qint64 { 1 } << 28;
    const QString path = zero_file(folder.filePath(QStringLiteral("zeros")), size);
    QVERIFY(!path.isEmpty());
    AccessibleKivo kivo(*session);
    QVERIFY2(choose_over_the_bus(bus, kivo.pid(), path), "no file chosen");
    // The focus on "Kivo file", and the keyboard on the window under the pointer.
    const auto file_button
        = bus.wait_for(kivo.pid(), QStringLiteral("Kivo file"), Role::push_button);
    QVERIFY(file_button && bus.focus(*file_button) && move_to(ORIGIN + PANEL));
    QTest::qWait(300);
    for (int hold = 1; hold <= 3; ++hold) {
        const qint64 before = bytes_read(kivo.pid());
        QVERIFY(before >= 0);
        QVERIFY(xdo({ "keydown", "space" }));
        QTest::qWait(1500);
        QVERIFY(xdo({ "keyup", "space" }));
        QTest::qWait(300);
        QVERIFY2(QTest::qWaitFor([&] { return !has_open(kivo.pid(), path); }, LONG_DIGEST_MS),
            "the digest did not end");
        QTest::qWait(300);
        const qint64 read = bytes_read(kivo.pid()) - before;
        QVERIFY2(read >= size && read < 2 * size,
            qPrintable(QStringLiteral("hold %1: the file was read %2 times")
                           .arg(hold)
                           .arg(double(read) / size)));
    }
}

QTEST_GUILESS_MAIN(TestE2eDigesting)
#include "test_e2e_digesting.moc"
