// SPDX-License-Identifier: MIT
// The clipboard reader against real owners: in an Xvfb of the test's own, xclip, a Qt program,
// owners that never answer or stall; on a headless sway, wl-copy, also stopped; on a headless
// weston, where no window has the focus, its answer there. The test runs in a child of this
// program that finds its display already up, as Qt's platform plugin opens the display when the
// application starts.
#include "compositors.h"
#include "desktop/clipboard_reader.h"
#include "processes.h"
#include "x_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <csignal>
#include <xcb/xcb.h>

namespace {

// Set in the child that runs the tests.
constexpr const char* CHILD = "KIVO_CLIPBOARD_TEST_CHILD";
// "weston" or "sway" runs the tests on that headless compositor instead of Xvfb.
constexpr const char* DISPLAY_SERVER = "KIVO_CLIPBOARD_TEST_DISPLAY";

// A loop that went this long without running is what the reader exists to prevent; a loaded
// machine's scheduling stays far below it.
constexpr qint64 BLOCKED_MS = 1000;
constexpr std::size_t MiB = std::size_t { 1 } << 20;

const QByteArray SHORT_TEXT = QByteArrayLiteral(
    "Grüße: 2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824  hello");

// Numbered lines, so that a chunk lost, repeated or out of order shows.
QByteArray large_text(std::size_t size)
{
    QByteArray text;
    text.reserve(static_cast<qsizetype>(size));
    for (int line = 0; static_cast<std::size_t>(text.size()) < size; ++line)
        text += "line " + QByteArray::number(line) + " of a text that xclip sends in chunks\n";
    text.truncate(static_cast<qsizetype>(size));
    return text;
}

template <typename T> std::unique_ptr<T, decltype(&std::free)> owned(T* reply)
{
    return { reply, &std::free };
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto reply = owned(xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The CLIPBOARD selection's owner as the X server has it, over a connection of the test's own.
class SelectionWatch {
public:
    SelectionWatch()
        : connection(xcb_connect(nullptr, nullptr), &xcb_disconnect)
        , clipboard(atom(connection.get(), "CLIPBOARD"))
    {
    }

    xcb_window_t owner() const
    {
        const auto reply = owned(xcb_get_selection_owner_reply(
            connection.get(), xcb_get_selection_owner(connection.get(), clipboard), nullptr));
        return reply ? reply->owner : xcb_window_t(XCB_NONE);
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection;
    xcb_atom_t clipboard;
};

// A tiny X client of the test's own that takes the clipboard and then answers nothing, or only
// its TARGETS: an owner hung from the start, or one that stalls once the text is asked for.
class StalledOwner {
public:
    explicit StalledOwner(bool answers_targets)
        : connection(xcb_connect(nullptr, nullptr), &xcb_disconnect)
    {
        xcb_connection_t* c = connection.get();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        xcb_create_window(c, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
            XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard = atom(c, "CLIPBOARD");
        targets = atom(c, "TARGETS");
        utf8 = atom(c, "UTF8_STRING");
        xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
        xcb_flush(c);
        if (answers_targets) {
            notifier = std::make_unique<QSocketNotifier>(
                xcb_get_file_descriptor(c), QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                [this] { answer_targets(); });
        }
    }

private:
    void answer_targets()
    {
        xcb_connection_t* c = connection.get();
        while (const auto event = owned(xcb_poll_for_event(c))) {
            if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
                continue;
            const auto& request
                = *reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
            if (request.target != targets)
                continue; // the text: never answered
            const std::array<xcb_atom_t, 2> offered { targets, utf8 };
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                XCB_ATOM_ATOM, 32, offered.size(), offered.data());
            xcb_selection_notify_event_t notify {};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request.time;
            notify.requestor = request.requestor;
            notify.selection = request.selection;
            notify.target = request.target;
            notify.property = request.property;
            xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                reinterpret_cast<const char*>(&notify));
            xcb_flush(c);
        }
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection;
    std::unique_ptr<QSocketNotifier> notifier;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t utf8 = XCB_ATOM_NONE;
};

enum class Owner {
    none,
    xclip,
    xclip_image,
    xclip_stopped,
    never_answers,
    stalls_after_targets,
    qt_program,
    qt_program_secret,
    // on Wayland
    wl_copy,
    wl_copy_image,
    wl_copy_stopped,
    wl_cleared,
};

// The clipboard held by an owner of the kind asked for, for as long as the object lives.
class HeldClipboard {
public:
    ~HeldClipboard()
    {
        if (stopped)
            ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
        stop_child(process);
    }

    // Why the owner does not hold the clipboard; empty once it does.
    QString take(Owner owner, const QByteArray& text)
    {
        const SelectionWatch selection;
        switch (owner) {
        case Owner::none:
            return QTest::qWaitFor([&] { return selection.owner() == XCB_NONE; }, WAIT_MS)
                ? QString()
                : QStringLiteral("the clipboard still has an owner");
        case Owner::xclip:
        case Owner::xclip_stopped:
        case Owner::xclip_image: {
            QStringList arguments { "-selection", "clipboard", "-quiet" };
            if (owner == Owner::xclip_image)
                arguments << "-t"
                          << "image/png";
            const xcb_window_t before = selection.owner();
            start_child(process, QStringLiteral("xclip"), arguments);
            process.write(text);
            process.closeWriteChannel();
            // xclip takes the clipboard once it has read all of its input.
            return held_by(
                QStringLiteral("xclip"),
                [&] {
                    const xcb_window_t now = selection.owner();
                    return now != XCB_NONE && now != before;
                },
                owner == Owner::xclip_stopped);
        }
        case Owner::never_answers:
        case Owner::stalls_after_targets:
            stalled.emplace(owner == Owner::stalls_after_targets);
            return QTest::qWaitFor([&] { return selection.owner() != XCB_NONE; }, WAIT_MS)
                ? QString()
                : QStringLiteral("the test's own owner did not take the clipboard");
        case Owner::qt_program:
        case Owner::qt_program_secret: {
            QStringList arguments { QString::fromUtf8(text) };
            if (owner == Owner::qt_program_secret)
                arguments << QStringLiteral("--secret");
            start_child(process, QStringLiteral(CLIPBOARD_OWNER), arguments);
            if (!QTest::qWaitFor(
                    [&] {
                        return process.canReadLine() || process.state() == QProcess::NotRunning;
                    },
                    WAIT_MS)
                || process.readLine() != "owning\n")
                return "the Qt program did not take the clipboard: "
                    + process.readAllStandardError();
            return {};
        }
        case Owner::wl_copy:
        case Owner::wl_copy_image:
        case Owner::wl_copy_stopped:
        case Owner::wl_cleared:
            return take_on_wayland(owner, text);
        }
        return QStringLiteral("no such owner");
    }

private:
    // wl-copy takes the clipboard through sway's data-control protocol, without a window, which
    // wl-paste reads as well.
    QString take_on_wayland(Owner owner, const QByteArray& text)
    {
        if (owner == Owner::wl_cleared) {
            if (!run(QStringLiteral("wl-copy"), { "--clear" }).ok)
                return QStringLiteral("wl-copy --clear failed");
            return QTest::qWaitFor(
                       [] { return !run(QStringLiteral("wl-paste"), { "--list-types" }).ok; },
                       WAIT_MS)
                ? QString()
                : QStringLiteral("the clipboard still holds something");
        }
        const QString type = owner == Owner::wl_copy_image
            ? QStringLiteral("image/png")
            : QStringLiteral("text/plain;charset=utf-8");
        start_child(process, QStringLiteral("wl-copy"), { "--foreground", "--type", type });
        process.write(text);
        process.closeWriteChannel();
        return held_by(
            QStringLiteral("wl-copy"),
            [&] {
                return run(QStringLiteral("wl-paste"), { "--list-types" })
                    .out.split('\n')
                    .contains(type.toUtf8());
            },
            owner == Owner::wl_copy_stopped);
    }

    // Waits until the `tool` that runs in `process` holds the clipboard, as `holds` tells, and
    // then, if asked, stops it where it is; why not, or empty.
    QString held_by(const QString& tool, const std::function<bool()>& holds, bool stop)
    {
        if (!QTest::qWaitFor(
                [&] { return holds() || process.state() == QProcess::NotRunning; }, WAIT_MS)
            || process.state() != QProcess::Running)
            return tool + " did not take the clipboard: " + process.readAllStandardError();
        if (stop) {
            stopped = ::kill(static_cast<pid_t>(process.processId()), SIGSTOP) == 0;
            if (!stopped)
                return tool + " could not be stopped";
        }
        return {};
    }

    QProcess process;
    bool stopped = false;
    std::optional<StalledOwner> stalled;
};

// How long the event loop went without running a 10 ms timer, from start() on.
class LoopWatch {
public:
    LoopWatch()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, &timer,
            [this] { longest_ = std::max(longest_, since.restart()); });
        since.start();
        timer.start();
    }

    qint64 longest() const { return std::max(longest_, since.elapsed()); }

private:
    QTimer timer;
    QElapsedTimer since;
    qint64 longest_ = 0;
};

// One read to its answer. The reader lives as long as this, so that a test can read again.
struct Read {
    ClipboardReader reader;
    std::optional<std::optional<QByteArray>> answer;
    bool answered_inside_read = false;
    QElapsedTimer since;
    qint64 answered_after = -1; // in milliseconds from start()

    void start(std::size_t limit)
    {
        answer.reset();
        since.start();
        reader.read(limit, [this](std::optional<QByteArray> text) {
            answer = std::move(text);
            answered_after = since.elapsed();
        });
        answered_inside_read = answer.has_value();
    }
};

} // namespace

Q_DECLARE_METATYPE(Owner)

namespace {

// One row of an owners table: the owner takes the clipboard, and the reader answers from the
// event loop, which keeps running, with the owner's text or with nothing.
void read_from_owner()
{
    QFETCH(Owner, owner);
    QFETCH(QByteArray, text);
    QFETCH(qulonglong, limit);
    QFETCH(bool, read);
    HeldClipboard clipboard;
    const QString failure = clipboard.take(owner, text);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    Read reading;
    const LoopWatch loop;
    reading.start(limit);
    QVERIFY2(!reading.answered_inside_read, "the answer came inside read()");
    QTRY_VERIFY_WITH_TIMEOUT(reading.answer.has_value(), WAIT_MS);
    const qint64 answered = reading.answered_after;
    const qint64 longest = loop.longest();
    qInfo("%s: answered after %lld ms; the event loop's longest gap meanwhile %lld ms",
        QTest::currentDataTag(), static_cast<long long>(answered), static_cast<long long>(longest));
    QVERIFY2(longest < BLOCKED_MS,
        qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(longest)));
    if (!read) {
        if (reading.answer->has_value())
            QFAIL(qPrintable(QStringLiteral("read %1 bytes").arg(reading.answer->value().size())));
        return;
    }
    QVERIFY2(reading.answer->has_value(), "nothing was read");
    QCOMPARE(reading.answer->value().size(), text.size());
    QVERIFY2(reading.answer->value() == text, "the text read differs");
}

// A second read while the first is on its way: only the second answers, with `owner`'s text.
void later_read_drops_the_earlier(Owner owner)
{
    HeldClipboard clipboard;
    const QString failure = clipboard.take(owner, SHORT_TEXT);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    ClipboardReader reader;
    int earlier = 0;
    std::optional<std::optional<QByteArray>> later;
    reader.read(MiB, [&](const std::optional<QByteArray>&) { ++earlier; });
    reader.read(MiB, [&](std::optional<QByteArray> text) { later = std::move(text); });
    QTRY_VERIFY_WITH_TIMEOUT(later.has_value(), WAIT_MS);
    QCOMPARE(later->value_or(QByteArray()), SHORT_TEXT);
    // The owner answers within milliseconds: an earlier answer still to come would have come.
    QTest::qWait(500);
    QCOMPARE(earlier, 0);
}

} // namespace

class TestClipboardReaderX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void owners_data();
    void owners();
    void later_read_drops_the_earlier();
    void cancel_drops_the_read();
    void read_after_a_hung_owner();
    void reader_removed_while_reading();
};

void TestClipboardReaderX11::initTestCase()
{
    const QString missing = missing_tools({ "xclip" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestClipboardReaderX11::owners_data()
{
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qulonglong>("limit");
    QTest::addColumn<bool>("read"); // whether the reader answers with `text`
    const QByteArray large = large_text(8 * MiB);
    const auto fits = static_cast<qulonglong>(SHORT_TEXT.size());
    QTest::newRow("xclip, short text") << Owner::xclip << SHORT_TEXT << qulonglong { MiB } << true;
    QTest::newRow("xclip, text exactly at the limit") << Owner::xclip << SHORT_TEXT << fits << true;
    QTest::newRow("xclip, text a byte over the limit")
        << Owner::xclip << SHORT_TEXT << fits - 1 << false;
    QTest::newRow("xclip, 8 MiB in INCR chunks")
        << Owner::xclip << large << qulonglong { 16 * MiB } << true;
    QTest::newRow("xclip, 8 MiB over a 1 MiB limit")
        << Owner::xclip << large << qulonglong { MiB } << false;
    QTest::newRow("xclip, an image and no text")
        << Owner::xclip_image << QByteArray("\x89PNG\r\n\x1a\n", 8) << qulonglong { MiB } << false;
    QTest::newRow("no owner") << Owner::none << QByteArray() << qulonglong { MiB } << false;
    QTest::newRow("an owner that never answers")
        << Owner::never_answers << QByteArray() << qulonglong { MiB } << false;
    QTest::newRow("an owner that answers TARGETS, then never the text")
        << Owner::stalls_after_targets << QByteArray() << qulonglong { MiB } << false;
    QTest::newRow("xclip stopped by SIGSTOP")
        << Owner::xclip_stopped << SHORT_TEXT << qulonglong { MiB } << false;
    QTest::newRow("Qt program, text")
        << Owner::qt_program << SHORT_TEXT << qulonglong { MiB } << true;
    QTest::newRow("Qt program, text marked secret")
        << Owner::qt_program_secret << SHORT_TEXT << qulonglong { MiB } << false;
}

void TestClipboardReaderX11::owners() { read_from_owner(); }

void TestClipboardReaderX11::later_read_drops_the_earlier()
{
    ::later_read_drops_the_earlier(Owner::xclip);
}

void TestClipboardReaderX11::cancel_drops_the_read()
{
    HeldClipboard clipboard;
    const QString failure = clipboard.take(Owner::xclip, SHORT_TEXT);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    Read reading;
    reading.start(MiB);
    reading.reader.cancel();
    QTest::qWait(500);
    QVERIFY2(!reading.answer.has_value(), "a cancelled read answered");
    // The reader reads again after a cancel.
    reading.start(MiB);
    QTRY_VERIFY_WITH_TIMEOUT(reading.answer.has_value(), WAIT_MS);
    QCOMPARE(reading.answer->value_or(QByteArray()), SHORT_TEXT);
}

// A read of a hung owner dropped for a new one, as when the clipboard changes hands: the new
// owner's text comes, and nothing that the old one may still send is taken for it.
void TestClipboardReaderX11::read_after_a_hung_owner()
{
    std::optional<HeldClipboard> hung;
    hung.emplace();
    QString failure = hung->take(Owner::stalls_after_targets, {});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    Read reading;
    reading.start(MiB);
    QTest::qWait(300);
    QVERIFY(!reading.answer.has_value());

    HeldClipboard clipboard;
    failure = clipboard.take(Owner::xclip, SHORT_TEXT);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    hung.reset();
    reading.start(MiB);
    QTRY_VERIFY_WITH_TIMEOUT(reading.answer.has_value(), WAIT_MS);
    QCOMPARE(reading.answer->value_or(QByteArray()), SHORT_TEXT);
}

void TestClipboardReaderX11::reader_removed_while_reading()
{
    HeldClipboard clipboard;
    const QString failure = clipboard.take(Owner::never_answers, {});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    bool answered = false;
    {
        ClipboardReader reader;
        reader.read(MiB, [&](const std::optional<QByteArray>&) { answered = true; });
        QTest::qWait(100);
    }
    // Past the bound, when the read would have ended.
    QTest::qWait(ClipboardReader::NO_PROGRESS_MS + 500);
    QVERIFY(!answered);
}

// Under weston, which gives no window the keyboard focus without a keyboard, and so no client
// the selection: the reader answers from the event loop, with nothing, and the loop runs on.
class TestClipboardReaderWeston : public QObject {
    Q_OBJECT

private slots:
    void answers_from_the_event_loop();
};

void TestClipboardReaderWeston::answers_from_the_event_loop()
{
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    Read reading;
    const LoopWatch loop;
    reading.start(MiB);
    QVERIFY2(!reading.answered_inside_read, "the answer came inside read()");
    QTRY_VERIFY_WITH_TIMEOUT(reading.answer.has_value(), WAIT_MS);
    qInfo("weston: the event loop's longest gap while reading %lld ms",
        static_cast<long long>(loop.longest()));
    QVERIFY(loop.longest() < BLOCKED_MS);
    QVERIFY(!reading.answer->has_value());
}

// Under sway, which focuses a new window and so sends its client the selection: wl-copy's
// texts, and owners that hold none, never answer or offer too much.
class TestClipboardReaderSway : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void owners_data();
    void owners();
    void later_read_drops_the_earlier();

private:
    // The window whose focus lets the compositor send this client the selection.
    QLabel window { QStringLiteral("clipboard reader") };
};

void TestClipboardReaderSway::initTestCase()
{
    const QString missing = missing_tools({ "wl-copy", "wl-paste" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    window.resize(300, 100);
    window.show();
    // The focus comes once sway has mapped the window: a known text read tells that it has.
    HeldClipboard clipboard;
    const QString failure = clipboard.take(Owner::wl_copy, SHORT_TEXT);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    Read reading;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     reading.start(MiB);
                     return QTest::qWaitFor([&] { return reading.answer.has_value(); }, WAIT_MS)
                         && reading.answer->has_value();
                 },
                 WAIT_MS),
        "the reader never got the selection: the window has no focus");
}

void TestClipboardReaderSway::owners_data()
{
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qulonglong>("limit");
    QTest::addColumn<bool>("read"); // whether the reader answers with `text`
    const QByteArray large = large_text(8 * MiB);
    const auto fits = static_cast<qulonglong>(SHORT_TEXT.size());
    QTest::newRow("wl-copy, short text")
        << Owner::wl_copy << SHORT_TEXT << qulonglong { MiB } << true;
    QTest::newRow("wl-copy, text exactly at the limit")
        << Owner::wl_copy << SHORT_TEXT << fits << true;
    QTest::newRow("wl-copy, text a byte over the limit")
        << Owner::wl_copy << SHORT_TEXT << fits - 1 << false;
    QTest::newRow("wl-copy, 8 MiB") << Owner::wl_copy << large << qulonglong { 16 * MiB } << true;
    QTest::newRow("wl-copy, 8 MiB over a 1 MiB limit")
        << Owner::wl_copy << large << qulonglong { MiB } << false;
    QTest::newRow("wl-copy, an image and no text")
        << Owner::wl_copy_image << QByteArray("\x89PNG\r\n\x1a\n", 8) << qulonglong { MiB }
        << false;
    QTest::newRow("the clipboard cleared")
        << Owner::wl_cleared << QByteArray() << qulonglong { MiB } << false;
    QTest::newRow("wl-copy stopped by SIGSTOP")
        << Owner::wl_copy_stopped << SHORT_TEXT << qulonglong { MiB } << false;
}

void TestClipboardReaderSway::owners() { read_from_owner(); }

void TestClipboardReaderSway::later_read_drops_the_earlier()
{
    ::later_read_drops_the_earlier(Owner::wl_copy);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(CHILD)) {
        const QApplication application(argc, argv);
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            TestClipboardReaderX11 test;
            return QTest::qExec(&test, argc, argv);
        }
        if (qEnvironmentVariable(DISPLAY_SERVER) == QLatin1String("sway")) {
            TestClipboardReaderSway test;
            return QTest::qExec(&test, argc, argv);
        }
        TestClipboardReaderWeston test;
        return QTest::qExec(&test, argc, argv);
    }

    const QCoreApplication launcher(argc, argv);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(CHILD), QStringLiteral("1"));
    std::optional<XServer> x_server;
    std::optional<Weston> weston;
    std::optional<Sway> sway;
    if (qEnvironmentVariable(DISPLAY_SERVER) == QLatin1String("sway")) {
        const auto user = sway_user();
        if (!user) {
            std::fprintf(stderr, "no unprivileged user to run sway\n");
            return 1;
        }
        sway.emplace(*user);
        if (sway->socket.isEmpty()) {
            std::fprintf(stderr, "sway did not start\n");
            return 1;
        }
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), sway->socket);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), sway->runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    } else if (qEnvironmentVariable(DISPLAY_SERVER) == QLatin1String("weston")) {
        weston.emplace(false);
        if (weston->socket.isEmpty()) {
            std::fprintf(stderr, "weston did not start:\n%s\n", qPrintable(weston->log()));
            return 1;
        }
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), weston->socket);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), weston->runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    } else {
        x_server.emplace();
        if (!x_server->start()) {
            std::fprintf(stderr, "Xvfb did not start:\n%s\n", x_server->errors().constData());
            return 1;
        }
        environment.insert(QStringLiteral("DISPLAY"), x_server->display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    QProcess tests;
    tests.setProcessEnvironment(environment);
    tests.setProcessChannelMode(QProcess::ForwardedChannels);
    start_child(
        tests, QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    if (!tests.waitForFinished(-1))
        return 1;
    return tests.exitStatus() == QProcess::NormalExit ? tests.exitCode() : 1;
}

#include "test_clipboard_reader.moc"
