// SPDX-License-Identifier: MIT
// The real program as a screen reader meets it, under openbox in an Xvfb of the test's own: with
// the GNOME screen reader, Orca, as a blind user drives it by the keyboard alone, what Orca says
// read from its debug record and its speech sent through speech-dispatcher to libao's null
// driver, so nothing sounds; and what the program tells on the accessibility bus itself.
#include "accessibility.h"
#include "compositors.h"
#include "files.h"
#include "kivo_on_x11.h"
#include "processes.h"
#include "x_server.h"
#include "x_tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Orca, a Python program, loads its modules and starts speech-dispatcher before it speaks: with
// every core busy that alone has taken longer than WAIT_MS.
constexpr int ORCA_START_MS = 6 * WAIT_MS;

// What Orca says under "?": the about text's first line alone.
const QRegularExpression FIRST_LINE_OF_ABOUT(QStringLiteral("^notification Kivo v[0-9.]+$"));

// `path` as the path line shows it, cut to 38 characters.
QString shorten(const QString& path)
{
    constexpr qsizetype PATH_LINE = 38;
    return path.size() > PATH_LINE ? path.left(PATH_LINE) + QStringLiteral("...") : path;
}

// SHA-512 of "abc" (FIPS 180-2, appendix C.1).
const QString ABC_SHA512
    = QStringLiteral("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");

// Orca with a home of its own: its settings, speech-dispatcher's and libao's. Orca writes its
// debug record through a buffered Python file, which writes out each line at once only to a
// terminal: so the record goes to a pseudo-terminal, whose other end the test reads as it comes.
class Orca {
public:
    explicit Orca(const QString& session_bus)
        : terminal(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK))
    {
        termios raw {};
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0
            || tcgetattr(terminal, &raw) != 0)
            qFatal("no pseudo-terminal for Orca's record");
        cfmakeraw(&raw); // lines end in "\n" alone
        tcsetattr(terminal, TCSANOW, &raw);
        const QString config = home.filePath(QStringLiteral(".config"));
        QDir().mkpath(config + "/speech-dispatcher");
        write(home.filePath(QStringLiteral(".libao")), "default_driver=null\n");
        write(config + "/speech-dispatcher/speechd.conf", "AudioOutputMethod \"libao\"\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session_bus);
        process.setProcessEnvironment(environment);
        // In a process-ID namespace of its own Orca sees no other Orca of the user: it neither
        // refuses to start beside one nor ends one. What it starts there, speech-dispatcher too,
        // ends with it.
        QStringList isolated { "--pid", "--fork", "--kill-child", "--mount-proc" };
        if (::geteuid() != 0)
            isolated.prepend(QStringLiteral("--map-current-user"));
        start_child(process, QStringLiteral("unshare"),
            isolated << "orca"
                     << "--debug-file=" + QString::fromLocal8Bit(ptsname(terminal)));
        // Read as it comes, so that Orca never waits on a full terminal.
        QObject::connect(&reader, &QSocketNotifier::activated, [this] { read_record(); });
    }

    ~Orca()
    {
        // unshare passes no signal on, and a polite one could leave speech-dispatcher behind:
        // ended by force, it takes Orca and all that Orca started with it.
        process.kill();
        process.waitForFinished(WAIT_MS);
        close(terminal);
    }

    Orca(const Orca&) = delete;
    Orca& operator=(const Orca&) = delete;

    // Everything Orca has said so far, in order; an utterance may span lines.
    QStringList said()
    {
        read_record();
        // Orca writes an utterance made of several as a list: 'text'[{...}].
        static const QRegularExpression speech(QStringLiteral("SPEECH OUTPUT: '(.*?)' ?\\[?\\{"),
            QRegularExpression::DotMatchesEverythingOption);
        QStringList utterances;
        for (const QRegularExpressionMatch& match : speech.globalMatch(QString::fromUtf8(record)))
            utterances << match.captured(1).trimmed();
        return utterances;
    }

    // Waits until Orca has said `utterance` after the first `after` things it said, at most
    // `timeout` ms; the count of what it has said by then, or -1.
    qsizetype wait_to_say(const QString& utterance, qsizetype after, int timeout = WAIT_MS)
    {
        qsizetype at = -1;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                const QStringList all = said();
                for (qsizetype i = after; i < all.size(); ++i)
                    if (all[i].startsWith(utterance)) {
                        at = i + 1;
                        return true;
                    }
                return false;
            },
            timeout));
        return at;
    }

    // Keeps the whole record in the working folder; its path.
    QString keep_record()
    {
        read_record();
        QFile kept(QStringLiteral("orca-record.txt"));
        if (!kept.open(QIODevice::WriteOnly) || kept.write(record) != record.size())
            return QStringLiteral("(not kept)");
        return QFileInfo(kept).absoluteFilePath();
    }

private:
    void read_record()
    {
        char chunk[65536];
        ssize_t length = 0;
        // Until nothing is waiting (EAGAIN), or no one holds the other end (EIO).
        while ((length = ::read(terminal, chunk, sizeof chunk)) > 0)
            record.append(chunk, length);
    }

    static void write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    int terminal;
    QSocketNotifier reader { terminal, QSocketNotifier::Read };
    QByteArray record;
    QTemporaryDir home;
    QTemporaryDir runtime;
    QProcess process;
};

// A user who listens to Orca: each key once Orca has spoken of the last.
class Listener {
public:
    explicit Listener(Orca& orca)
        : orca(orca)
    {
    }

    // Waits until Orca says something that starts with `utterance`, after what was heard last.
    bool hears(const QString& utterance)
    {
        const qsizetype at = orca.wait_to_say(utterance, heard);
        if (at < 0) {
            qWarning("Orca said: %s\nwhy: in its record, %s", qPrintable(orca.said().join(u'|')),
                qPrintable(orca.keep_record()));
            return false;
        }
        heard = at;
        return true;
    }

    // `keys` as xdotool's `key` takes them, or a whole xdotool command, then what Orca says of
    // them.
    bool step(const QStringList& keys, const QString& utterance)
    {
        const bool command = keys.startsWith(QStringLiteral("keydown"));
        return xdo(command ? keys : QStringList { "key", "--delay", "200" } + keys)
            && hears(utterance);
    }

    // What Orca has said since the first `from` things it said.
    QStringList said_since(qsizetype from) const { return orca.said().mid(from); }

    // Waits until Orca has said nothing new for half a second, at most WAIT_MS: it has caught up
    // with what was typed, as the user hears their typing before they press Return. Orca that
    // is still echoing keys when the focus moves takes the new focus in silence.
    bool catches_up()
    {
        QElapsedTimer quiet;
        quiet.start();
        qsizetype count = orca.said().size();
        return QTest::qWaitFor(
            [&] {
                const qsizetype now = orca.said().size();
                if (now != count) {
                    count = now;
                    quiet.restart();
                }
                return quiet.elapsed() >= 500;
            },
            WAIT_MS);
    }

    // The last thing heard.
    QString last_said() const { return orca.said()[heard - 1]; }

    qsizetype heard = 0; // how many things Orca had said when it said the last one heard

private:
    Orca& orca;
};

// A sparse file of `size` bytes in `folder`; its path, or empty.
QString sparse_file(const QTemporaryDir& folder, qint64 size)
{
    const QString path = folder.filePath(QStringLiteral("zeros"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size) ? path : QString();
}

// The file at `path` chosen with "open", reached by the keyboard, its name entered and accepted
// over the bus (typed, it would be spoken letter by letter); then the keyboard goes on to the
// algorithm box. Whether Orca said each step.
bool chosen_by_keyboard(
    Listener& user, const AccessibilityBus& bus, qint64 pid, const QString& path)
{
    if (!user.hears(QStringLiteral("Text to digest text"))
        || !user.step({ "ctrl+shift+Tab" }, QStringLiteral("open push button"))
        || !xdo({ "key", "space" }))
        return false;
    const auto name_field = bus.wait_for(pid, QStringLiteral("File name:"), Role::text);
    if (!name_field || !bus.set_text(*name_field, path))
        return false;
    const auto accept = bus.wait_for(pid, QStringLiteral("Open"), Role::push_button);
    return accept && bus.press(*accept) && user.hears(QStringLiteral("open push button"))
        && user.step({ "Tab" }, QStringLiteral("Text to digest text"))
        && user.step({ "ctrl+Tab" }, QStringLiteral("Algorithm editable combo box"));
}

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void keyboard_alone();
    void short_answers_and_no_silent_failure();
    void told_on_the_bus();
    void busy_while_a_file_is_digested();
    void stop_heard();
    void progress_heard();
    void drop_down_box_by_keyboard();
    void focus_back_from_the_file_dialog();
    void focus_told_on_the_bus();
    void other_orca_left_alone();
    void cleanupTestCase();

private:
    QStringList kivo_settings() const;

    XServer x_server;
    WindowManager window_manager;
    std::optional<SessionBus> session;
    QTemporaryDir bus_folder;
    // Another Orca of the user, as a developer's own screen reader would be: a process of that
    // name, which is how Orca finds the others.
    QTemporaryDir other_orca_folder;
    QProcess other_orca;
};

void TestScreenReader::initTestCase()
{
    const QString missing
        = missing_tools({ "Xvfb", "openbox", "orca", "xdotool", "xclip", "unshare" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(x_server.start(), qPrintable("Xvfb did not start: " + x_server.errors()));
    qputenv("DISPLAY", x_server.display().toLatin1());
    QVERIFY2(
        window_manager.start(), qPrintable("openbox did not start: " + window_manager.errors()));
    QVERIFY2(!session.emplace(bus_folder.path()).address.isEmpty(), "no session bus");
    const QString other = other_orca_folder.filePath(QStringLiteral("orca"));
    QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("sleep")), other));
    start_child(other_orca, other, { "infinity" });
    QVERIFY(other_orca.waitForStarted(WAIT_MS));
}

// Each step as Orca speaks it, a key once Orca has spoken of the last, as a user listens: the
// input field and how to leave it, the controls, a new result with the clipboard's verdict on
// it, the result box read a character and a line at a time, the copy, the title bar's buttons,
// the about text's first line, the rest read in the box, and the focus back from the file dialog.
void TestScreenReader::keyboard_alone()
{
    Orca orca(session->address);
    QVERIFY2(orca.wait_to_say(QStringLiteral("Screen reader on"), 0, ORCA_START_MS) > 0,
        "Orca did not start");
    // SHA-256 of "abc" (FIPS 180-2, appendix B.1), as a download's page gives it.
    const ClipboardOwner download(
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    QVERIFY(download.holds_text());
    KivoProcess kivo(kivo_settings());
    Listener user(orca);
    QVERIFY(user.hears(QStringLiteral("Text to digest text")));
    QVERIFY(user.hears(QStringLiteral("Ctrl+Tab goes to the next control")));
    QVERIFY(xdo({ "type", "abc" }));
    QVERIFY(user.step({ "ctrl+Tab" }, QStringLiteral("Algorithm editable combo box")));
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Kivo file push button")));
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Kivo text push button")));
    // The result with the clipboard's verdict, in one short sentence.
    QVERIFY(user.step({ "space" },
        QStringLiteral("notification sha256 hash for input 'abc'. The digest matches the one on "
                       "the clipboard")));
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Result read only text")));
    QVERIFY(user.step({ "Right", "Right" }, QStringLiteral("7")));
    QVERIFY(user.step({ "space" }, QStringLiteral("notification Copied to clipboard")));

    // On round to the title bar's buttons, and the about text, read to its last line.
    QVERIFY(user.step({ "Tab" }, QStringLiteral("About Kivo push button")));
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Close push button")));
    QVERIFY(user.step({ "shift+Tab" }, QStringLiteral("About Kivo push button")));
    QVERIFY(user.step({ "space" }, QStringLiteral("notification Kivo v")));
    QVERIFY2(FIRST_LINE_OF_ABOUT.match(user.last_said()).hasMatch(), qPrintable(user.last_said()));
    QVERIFY(user.step({ "shift+Tab" }, QStringLiteral("Result read only text")));
    QVERIFY(user.step({ "Down", "Down", "Down" },
        QStringLiteral("Kivo computes the message digest of a text or of a file.")));
    // Held until Orca has spoken: it takes the key for Ctrl+End only while Ctrl is down.
    QVERIFY(user.step({ "keydown", "ctrl", "key", "End" },
        QStringLiteral("Digests are computed by OpenSSL; the window by Qt.")));
    QVERIFY(xdo({ "keyup", "ctrl" }));

    // The file dialog and back, a few times: the focus is spoken again where it was.
    QVERIFY(user.step({ "Tab", "Tab", "Tab" }, QStringLiteral("open push button")));
    for (int round = 0; round < 3; ++round) {
        QVERIFY(user.step({ "space" }, QStringLiteral("Open dialog")));
        QVERIFY(user.step({ "Escape" }, QStringLiteral("open push button")));
    }
}

// Short answers, the verdict first, and no failure in silence: a sha512 result with its verdict
// in one sentence, its digest spelt only on request; each copy told; the window's title; "?" in
// a line; a file removed after it was chosen.
void TestScreenReader::short_answers_and_no_silent_failure()
{
    Orca orca(session->address);
    QVERIFY2(orca.wait_to_say(QStringLiteral("Screen reader on"), 0, ORCA_START_MS) > 0,
        "Orca did not start");
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("gone.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("abc") == 3);
    file.close();
    const ClipboardOwner download(ABC_SHA512);
    QVERIFY(download.holds_text());
    KivoProcess kivo(kivo_settings());
    Listener user(orca);
    QVERIFY(user.hears(QStringLiteral("Text to digest text")));
    QVERIFY(xdo({ "type", "abc" }));
    QVERIFY(user.step({ "ctrl+Tab" }, QStringLiteral("Algorithm editable combo box")));
    // sha512, the last name, six below sha256.
    QVERIFY(xdo({ "key", "--delay", "200", "Down", "Down", "Down", "Down", "Down", "Down" }));
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Kivo file push button")));
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Kivo text push button")));
    QVERIFY(user.step({ "space" }, QStringLiteral("notification sha512 hash for input 'abc'")));
    const QString result = user.last_said();
    qInfo("spoken for a sha512 result: %lld characters", static_cast<long long>(result.size()));
    QCOMPARE(result,
        QStringLiteral("notification sha512 hash for input 'abc'. The digest matches the one on "
                       "the clipboard."));
    QTest::qWait(1000); // where a spelt digest would follow
    for (const QString& later : orca.said().mid(user.heard))
        QVERIFY2(!later.contains(QStringLiteral("d, d, a, f.")), qPrintable(later));

    QVERIFY(user.step({ "Tab" }, QStringLiteral("Result read only text")));
    QVERIFY(user.step({ "s" }, QStringLiteral("notification d, d, a, f. 3, 5, a, 1.")));
    QVERIFY(user.last_said().endsWith(QStringLiteral("a, 5, 4, c. a, 4, 9, f.")));
    // The second within the first's three seconds.
    QVERIFY(user.step({ "space" }, QStringLiteral("notification Copied to clipboard")));
    QVERIFY(user.step({ "space" }, QStringLiteral("notification Copied to clipboard")));

    // Orca's "read title", Insert+KP_Enter on a desktop keyboard.
    QVERIFY(xdo({ "keydown", "Insert", "key", "KP_Enter", "keyup", "Insert" }));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QStringList all = orca.said();
            for (qsizetype i = user.heard; i < all.size(); ++i)
                if (all[i] == QStringLiteral("Kivo") || all[i] == QStringLiteral("Kivo.")) {
                    user.heard = i + 1;
                    return true;
                }
            return false;
        },
        WAIT_MS));

    QVERIFY(user.step({ "Tab" }, QStringLiteral("About Kivo push button")));
    QVERIFY(user.step({ "space" }, QStringLiteral("notification Kivo v")));
    qInfo("spoken for \"?\": %lld characters", static_cast<long long>(user.last_said().size()));
    QVERIFY2(FIRST_LINE_OF_ABOUT.match(user.last_said()).hasMatch(), qPrintable(user.last_said()));

    // A file chosen, then removed before it is digested.
    QVERIFY(user.step({ "Tab", "Tab" }, QStringLiteral("open push button")));
    QVERIFY(user.step({ "space" }, QStringLiteral("Open dialog")));
    QVERIFY(xdo({ "type", "--delay", "20", path }));
    QVERIFY(user.catches_up());
    QVERIFY(xdo({ "key", "Return" }));
    // Back on "open"; "Kivo file" is pressed as a screen reader presses it, once the path line
    // shows the file.
    QVERIFY(user.hears(QStringLiteral("open push button")));
    const AccessibilityBus bus(session->address);
    const qint64 pid = kivo.process.processId();
    QVERIFY(bus.wait_for(pid, shorten(path)));
    QVERIFY(QFile::remove(path));
    QVERIFY(bus.press(*bus.wait_for(pid, "Kivo file", Role::push_button)));
    QVERIFY(
        user.hears(QStringLiteral("notification Cannot read gone.txt: no such file or directory")));
}

// What a screen reader is told, on the accessibility bus itself: the roles it names the window
// and the controls by; a new result's notification shows once, named by its short sentence; each
// reading key moves the result box's caret once, to where it ends, a page too.
void TestScreenReader::told_on_the_bus()
{
    const AccessibilityBus bus(session->address);
    AccessibilityEvents events(bus, { "object:state-changed:showing", "object:text-caret-moved" });
    QVERIFY2(events.listening(), "no events from the accessibility bus");
    KivoProcess kivo({ "DISPLAY=" + x_server.display(),
        "DBUS_SESSION_BUS_ADDRESS=" + session->address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1" });
    const qint64 pid = kivo.process.processId();
    const std::pair<QString, QString> roles[]
        = { { "Kivo", "frame" }, { "About Kivo", "push button" }, { "Close", "push button" },
              { "open", "push button" }, { "Text to digest", "text" },
              { "Kivo file", "push button" }, { "Kivo text", "push button" }, { "Result", "text" },
              { "Copied to clipboard", "notification" } };
    for (const auto& [name, role] : roles) {
        const std::optional<Accessible> control = bus.wait_for(pid, name);
        QVERIFY2(control, qPrintable(name + " not found"));
        QCOMPARE(bus.role_name(*control), role);
    }

    const auto shows = [&] {
        std::vector<AccessibilityEvent> found;
        for (const AccessibilityEvent& event : events.heard)
            if (event.kind == "StateChanged" && event.detail == "showing" && event.detail1 == 1
                && bus.role_name(event.source) == QStringLiteral("notification"))
                found.push_back(event);
        return found;
    };
    const std::optional<Accessible> field = bus.wait_for(pid, "Text to digest", Role::text);
    QVERIFY(field && bus.set_text(*field, QStringLiteral("abc")));
    events.heard.clear();
    QVERIFY(bus.press(*bus.wait_for(pid, "Kivo text", Role::push_button)));
    QTRY_VERIFY_WITH_TIMEOUT(!shows().empty(), WAIT_MS);
    QTest::qWait(500); // where a second show would come
    QCOMPARE(shows().size(), 1U);
    QCOMPARE(bus.role_name(shows()[0].source), QStringLiteral("notification"));
    QCOMPARE(shows()[0].name, QStringLiteral("sha256 hash for input 'abc'"));
    QCOMPARE(shows()[0].description, QString()); // the digest is read in the result box

    // The about text's first three lines are short: a page down goes to the fourth.
    events.heard.clear();
    QVERIFY(bus.press(*bus.wait_for(pid, "About Kivo", Role::push_button)));
    QTRY_COMPARE_WITH_TIMEOUT(shows().size(), 1U, WAIT_MS);
    const std::optional<Accessible> result = bus.wait_for(pid, "Result", Role::text);
    QVERIFY(result);
    const QString about = bus.text(*result);
    QVERIFY(about.contains(QStringLiteral("Kivo computes")));
    QVERIFY(xdo({ "key", "--delay", "100", "ctrl+Tab", "Tab", "Tab", "Tab" }));
    const auto carets = [&] {
        QList<int> found;
        for (const AccessibilityEvent& event : events.heard)
            if (event.kind == "TextCaretMoved" && event.source.path == result->path)
                found << event.detail1;
        return found;
    };
    const std::pair<const char*, int> moves[]
        = { { "Next", int(about.indexOf(QStringLiteral("Kivo computes"))) }, { "Right", 0 } };
    for (auto [key, offset] : moves) {
        if (offset == 0)
            offset = carets().constLast() + 1;
        events.heard.clear();
        QVERIFY(xdo({ "key", key }));
        QTRY_VERIFY_WITH_TIMEOUT(!carets().empty(), WAIT_MS);
        QTest::qWait(500); // where a second move would come
        QCOMPARE(carets(), QList<int> { offset });
    }
}

// While a file is digested the window is busy to assistive technology, and not once it is done.
// The file is chosen and digested by the keyboard: a press over the bus would be answered only
// once the digest is done.
void TestScreenReader::busy_while_a_file_is_digested()
{
    const QTemporaryDir folder(QStringLiteral("/tmp/kb-XXXXXX")); // shown whole on the path line
    const QString path = folder.filePath(QStringLiteral("zeros"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64 { 1 } << 28)); // sparse
    file.close();
    const AccessibilityBus bus(session->address);
    KivoProcess kivo({ "DISPLAY=" + x_server.display(),
        "DBUS_SESSION_BUS_ADDRESS=" + session->address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1" });
    const qint64 pid = kivo.process.processId();
    const std::optional<Accessible> window = bus.wait_for(pid, "Kivo");
    QVERIFY(window);
    QVERIFY(!bus.busy(*window));
    QVERIFY(bus.wait_for(pid, "Text to digest", Role::text));
    QVERIFY(xdo({ "key", "--delay", "200", "ctrl+shift+Tab", "space" }));
    QVERIFY(bus.wait_for(pid, "Open", Role::push_button));
    QVERIFY(xdo({ "type", "--delay", "20", path }) && xdo({ "key", "Return" }));
    QVERIFY(bus.wait_for(pid, path));
    const std::optional<Accessible> result = bus.wait_for(pid, "Result", Role::text);
    QVERIFY(result);
    // sha3_512, five names below sha256 in the list, read 72 bytes at a time: a second or so.
    QVERIFY(xdo({ "key", "--delay", "200", "Tab", "ctrl+Tab", "Down", "Down", "Down", "Down",
        "Down", "Tab" }));
    QVERIFY(xdo({ "key", "space" }));
    bool seen_busy = false;
    QElapsedTimer digest;
    digest.start();
    QVERIFY(QTest::qWaitFor(
        [&] {
            seen_busy = seen_busy || bus.busy(*window);
            return bus.text(*result).size() == 128;
        },
        10 * WAIT_MS));
    qInfo("digested in %lld ms", static_cast<long long>(digest.elapsed()));
    QVERIFY(seen_busy);
    QVERIFY(!bus.busy(*window));
}

// A long digest started by the keyboard and stopped by Escape: Orca says it was stopped.
void TestScreenReader::stop_heard()
{
    Orca orca(session->address);
    QVERIFY2(orca.wait_to_say(QStringLiteral("Screen reader on"), 0, ORCA_START_MS) > 0,
        "Orca did not start");
    const QTemporaryDir folder(QStringLiteral("/tmp/kb-XXXXXX"));
    const QString path = sparse_file(folder, qint64 { 1 } << 40);
    QVERIFY(!path.isEmpty());
    const AccessibilityBus bus(session->address);
    KivoProcess kivo(kivo_settings());
    const qint64 pid = kivo.process.processId();
    Listener user(orca);
    QVERIFY(chosen_by_keyboard(user, bus, pid, path));
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Kivo file push button")));
    QVERIFY(xdo({ "key", "space" }));
    QVERIFY2(QTest::qWaitFor([&] { return has_open(pid, path); }, WAIT_MS), "no digest started");
    QTest::qWait(1000); // the progress shows
    QVERIFY(user.step({ "Escape" }, QStringLiteral("notification sha256 digest of zeros stopped")));
}

// A long digest started by the keyboard: Orca says how far it has come at its own pace, once
// at the start and again after its interval (ten seconds), and when the user asks, in its review
// of the window: the line of "Stop", then the progress bar's line below.
void TestScreenReader::progress_heard()
{
    Orca orca(session->address);
    QVERIFY2(orca.wait_to_say(QStringLiteral("Screen reader on"), 0, ORCA_START_MS) > 0,
        "Orca did not start");
    const QTemporaryDir folder(QStringLiteral("/tmp/kb-XXXXXX"));
    const QString path = sparse_file(folder, qint64 { 1 } << 35);
    QVERIFY(!path.isEmpty());
    const AccessibilityBus bus(session->address);
    KivoProcess kivo(kivo_settings());
    const qint64 pid = kivo.process.processId();
    Listener user(orca);
    QVERIFY(chosen_by_keyboard(user, bus, pid, path));
    // sha3_512, five names below sha256: slow enough to be heard at work.
    QVERIFY(xdo({ "key", "--delay", "200", "Down", "Down", "Down", "Down", "Down" }));
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Kivo file push button")));
    QVERIFY(xdo({ "key", "space" }));
    QVERIFY2(QTest::qWaitFor([&] { return has_open(pid, path); }, WAIT_MS), "no digest started");

    // "12 percent." at Orca's pace, "progress bar 12 percent." in its review: the share, or -1.
    static const QRegularExpression percent(
        QStringLiteral("^(progress bar )?([0-9]+) percent\\.$"));
    const auto share_said_since = [&](qsizetype from) {
        for (const QString& said : user.said_since(from))
            if (const QRegularExpressionMatch match = percent.match(said); match.hasMatch())
                return match.captured(2).toInt();
        return -1;
    };
    const qsizetype started = user.heard;
    QVERIFY2(QTest::qWaitFor([&] { return share_said_since(started) >= 0; }, WAIT_MS),
        qPrintable("no share said as the digest started: " + user.said_since(started).join(u'|')));
    QVERIFY(user.step({ "KP_Up" }, QStringLiteral("sha3_512 Stop Kivo text")));
    QVERIFY(user.step({ "KP_Page_Up" }, QStringLiteral("progress bar ")));
    const int asked = share_said_since(user.heard - 1);
    QVERIFY2(asked >= 0, qPrintable(user.last_said()));
    const qsizetype reviewed = user.heard;
    QVERIFY2(QTest::qWaitFor([&] { return share_said_since(reviewed) > asked; }, 2 * WAIT_MS),
        qPrintable("no later share said: " + user.said_since(reviewed).join(u'|')));
    QVERIFY(
        user.step({ "Escape" }, QStringLiteral("notification sha3_512 digest of zeros stopped")));
}

// The drop-down box by the keyboard alone: its name said once as the focus comes, nothing of its
// selection as the focus leaves; a name typed from the list, then Tab, on "Kivo file", which the
// next Space presses; Ctrl+Tab and Ctrl+Shift+Tab from a button; a choice from the open list
// back to the input field.
void TestScreenReader::drop_down_box_by_keyboard()
{
    Orca orca(session->address);
    QVERIFY2(orca.wait_to_say(QStringLiteral("Screen reader on"), 0, ORCA_START_MS) > 0,
        "Orca did not start");
    KivoProcess kivo(kivo_settings());
    Listener user(orca);
    QVERIFY(user.hears(QStringLiteral("Text to digest text")));
    QVERIFY(user.hears(QStringLiteral("Ctrl+Tab goes to the next control")));
    const qsizetype entering = user.heard;
    QVERIFY(user.step({ "ctrl+Tab" }, QStringLiteral("Algorithm editable combo box")));
    QTest::qWait(1000); // where the name would come again
    const QStringList entered = user.said_since(entering);
    QCOMPARE(entered.filter(QStringLiteral("sha256")).size(), 1);
    const qsizetype leaving = user.heard;
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Kivo file push button")));
    QVERIFY(user.step({ "shift+Tab" }, QStringLiteral("Algorithm editable combo box")));
    QTest::qWait(1000);
    QVERIFY2(!user.said_since(leaving).contains(QStringLiteral("Text unselected.")),
        qPrintable(user.said_since(leaving).join(u'|')));

    QVERIFY(xdo({ "type", "md5" }));
    QVERIFY(user.step({ "Tab" }, QStringLiteral("Kivo file push button")));
    QVERIFY(user.step({ "space" }, QStringLiteral("notification You need to select a file first")));
    QVERIFY(user.step({ "ctrl+Tab" }, QStringLiteral("Kivo text push button")));
    QVERIFY(user.step({ "ctrl+shift+Tab" }, QStringLiteral("Kivo file push button")));
    QVERIFY(user.step({ "ctrl+shift+Tab" }, QStringLiteral("Algorithm editable combo box")));
    QVERIFY(user.step({ "alt+Down" }, QStringLiteral("md5")));
    QVERIFY(user.step({ "Down", "Return" }, QStringLiteral("Text to digest text")));
}

// The file dialog closed by Return while its completion list shows, time and again: each time
// the focus is back on "open", and Orca says so.
void TestScreenReader::focus_back_from_the_file_dialog()
{
    Orca orca(session->address);
    QVERIFY2(orca.wait_to_say(QStringLiteral("Screen reader on"), 0, ORCA_START_MS) > 0,
        "Orca did not start");
    KivoProcess kivo(kivo_settings());
    // Two names that begin alike in the folder the dialog opens in: the list shows both.
    for (const char* name : { "data", "data2" })
        QVERIFY(!write_file(kivo.home.filePath(QString::fromLatin1(name)), {}).isEmpty());
    const qint64 pid = kivo.process.processId();
    Listener user(orca);
    QVERIFY(user.hears(QStringLiteral("Text to digest text")));
    QVERIFY(user.step({ "ctrl+shift+Tab" }, QStringLiteral("open push button")));
    for (int round = 1; round <= 20; ++round) {
        QVERIFY(user.step({ "space" }, QStringLiteral("Open dialog")));
        QVERIFY(xdo({ "type", "--delay", "50", "data" }));
        // The window, the dialog and the list.
        QTRY_COMPARE_WITH_TIMEOUT(visible_windows(pid).size(), 3, WAIT_MS);
        QVERIFY2(user.step({ "Return" }, QStringLiteral("open push button")),
            qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

// What a screen reader is told as the focus moves through the drop-down box: the focus once, on
// the control that has it, and nothing of the selection that comes and goes with the focus; a
// selection the user makes there is told.
void TestScreenReader::focus_told_on_the_bus()
{
    const AccessibilityBus bus(session->address);
    AccessibilityEvents events(
        bus, { "object:state-changed:focused", "object:text-selection-changed" });
    QVERIFY2(events.listening(), "no events from the accessibility bus");
    KivoProcess kivo(kivo_settings());
    const auto focused = [&] {
        QStringList found;
        for (const AccessibilityEvent& event : events.heard)
            if (event.kind == "StateChanged" && event.detail == "focused" && event.detail1 == 1)
                found << bus.role_name(event.source);
        return found;
    };
    const auto selections = [&] {
        return std::count_if(events.heard.begin(), events.heard.end(),
            [](const AccessibilityEvent& event) { return event.kind == "TextSelectionChanged"; });
    };
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringList { "text" }, WAIT_MS); // after start-up
    const std::pair<QStringList, QString> moves[]
        = { { { "ctrl+Tab" }, "combo box" }, { { "Tab" }, "push button" },
              { { "shift+Tab" }, "combo box" }, { { "m", "d", "5", "Tab" }, "push button" } };
    for (const auto& [keys, role] : moves) {
        events.heard.clear();
        QVERIFY(xdo(QStringList { "key", "--delay", "100" } + keys));
        QTRY_VERIFY_WITH_TIMEOUT(!focused().isEmpty(), WAIT_MS);
        QTest::qWait(500); // where another would come
        QCOMPARE(focused(), QStringList { role });
        if (keys.size() == 1)
            QCOMPARE(selections(), 0);
    }
    events.heard.clear();
    QVERIFY(xdo({ "key", "shift+Tab", "shift+Home" }));
    QTRY_VERIFY_WITH_TIMEOUT(selections() > 0, WAIT_MS);
}

// Every Orca here starts beside another Orca of the user and ends without ending it.
void TestScreenReader::other_orca_left_alone()
{
    {
        Orca orca(session->address);
        QVERIFY2(orca.wait_to_say(QStringLiteral("Screen reader on"), 0, ORCA_START_MS) > 0,
            "Orca did not start beside another");
    }
    QTest::qWait(500); // where the end of one ended would be seen
    QVERIFY2(other_orca.state() == QProcess::Running, "another Orca of the user was ended");
}

void TestScreenReader::cleanupTestCase() { stop_child(other_orca); }

QStringList TestScreenReader::kivo_settings() const
{
    return { "DISPLAY=" + x_server.display(), "DBUS_SESSION_BUS_ADDRESS=" + session->address,
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1" };
}

QTEST_GUILESS_MAIN(TestScreenReader)
#include "test_screen_reader.moc"
