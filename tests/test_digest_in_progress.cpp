// SPDX-License-Identifier: MIT
// While "Kivo file" reads a file: timers and posted events go through, the busy cursor shows
// from the start to the end of the digest however it ends, and nothing else runs inside it. A
// command that arrives meanwhile (as a screen reader presses a button, which does not wait as
// input does) runs once the digest has ended, one at a time and in order; input that waited has
// the effect it has on an idle window; a held key presses once.
#include "command_helpers.h"
#include "commands/digest_in_progress.h"
#include "commands/hash_commands.h"
#include "files.h"
#include "window/about.h"
#include "window/application.h"
#include "window/main_window.h"
#include "window/result_box.h"
#include "window_helpers.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Long enough to read that the events go through more than once: SHA3-512, the slowest of the
// twelve, takes well over a second for it.
constexpr qint64 LARGE_FILE_BYTES = qint64 { 1 } << 28;
constexpr const char* LARGE_FILE_ALGORITHM = "sha3_512";
// rhash --sha3-512 and openssl dgst -sha3-512 of 2^28 zero bytes.
const QString LARGE_FILE_DIGEST
    = "f9334741443ee100ce3a709536006770fe2c3995ece3c5ed9aff43b10d8d06c0"
      "1282f9efbad16bb38c4d1381092629511b7b3182d9d2700d9ac2e3c374cbd60c";

// FIPS 180-2, appendix B.1: SHA-256 of "abc"; and sha256sum of no bytes.
const QString SHA256_ABC = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const QString SHA256_EMPTY = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Files in a folder with a name short enough that the info line shows their whole path.
const QString SHORT_FOLDER = QDir::tempPath() + "/kivo-XXXXXX";

// What a timer saw each time it fired while a command ran: how often, and how often the
// application showed the busy cursor.
struct Seen {
    int while_digesting = 0;
    int busy_cursor = 0;
};

// Runs `command` with a timer that fires whenever the event loop is free to fire it, and
// returns what it saw; `on_fire` runs each time too.
template <typename Command> Seen watched(Command command, const std::function<void()>& on_fire = {})
{
    Seen seen;
    bool running = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!running)
            return;
        ++seen.while_digesting;
        seen.busy_cursor += busy_cursor_shows() ? 1 : 0;
        if (on_fire)
            on_fire();
    });
    timer.start();
    running = true;
    command();
    running = false;
    return seen;
}

// Whether this program has the file at `path` open: while it digests it.
bool is_open(const QString& path)
{
    return has_open(QCoreApplication::applicationPid(), QFileInfo(path).canonicalFilePath());
}

QString result_box(const MainWindow& root)
{
    return control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText();
}

QString info_line(const MainWindow& root) { return control<QLabel>(root, "hashinfolabel")->text(); }

// Presses the button `name` as a screen reader does: no input, so nothing holds it back.
void press(const MainWindow& root, const QByteArray& name)
{
    control<QPushButton>(root, name.constData())->click();
}

// Posts an event whenever the event loop lets timers through, as a screen reader's reads do: a
// pass of events inside a digest then delivers what was posted before it too.
class ScreenReaderPolling {
public:
    ScreenReaderPolling()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [] {
            QMetaObject::invokeMethod(
                qApp, [] {}, Qt::QueuedConnection);
        });
        timer.start();
    }

private:
    QTimer timer;
};

// The file dialog, once "open" shows it: whether a digest was in progress or the busy cursor
// showed then, and the file it chose.
struct DialogSeen {
    bool shown = false;
    bool while_digesting = false;
    bool busy_cursor = false;
};

void choose_in_next_dialog(
    QObject& context, const QString& path, const QString& digested, DialogSeen& seen)
{
    auto* timer = new QTimer(&context);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=, &seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->deleteLater();
        timer->stop();
        seen = { true, is_open(digested), busy_cursor_shows() };
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // public as a QDialog's
    });
    timer->start();
}

// Sends the key `key` to `window` as the platform does, with its time stamp; `repeat` as the
// platform marks it.
void send_key(QObject* receiver, QEvent::Type type, Qt::Key key, quint64 time, bool repeat = false)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(receiver, &event);
}

} // namespace

class TestDigestInProgress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void events_go_through_while_a_file_is_read();
    void busy_cursor_until_the_digest_ends_data();
    void busy_cursor_until_the_digest_ends();
    void commands_wait_for_the_digest_data();
    void commands_wait_for_the_digest();
    void open_waits_for_the_digest();
    void window_busy_while_digesting();
    void keys_that_close_the_list_end_there_data();
    void keys_that_close_the_list_end_there();
    void held_key_presses_once_data();
    void held_key_presses_once();
    void input_waits_in_its_order_data();
    void input_waits_in_its_order();
    void escape_stops_and_forgets();
};

void TestDigestInProgress::initTestCase() { configure_application(); }

void TestDigestInProgress::events_go_through_while_a_file_is_read()
{
    QTemporaryDir folder;
    const QString path = zero_file(folder.filePath("zeros"), LARGE_FILE_BYTES);
    QVERIFY(!path.isEmpty());
    RecordingDisplay display;
    bool posted_ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { posted_ran = busy_cursor_shows(); }, Qt::QueuedConnection);

    const Seen seen = watched([&] { hashfile(display, LARGE_FILE_ALGORITHM, path); });
    // Once as the digest starts, and again while the file is read.
    QVERIFY2(seen.while_digesting >= 2, qPrintable(QString::number(seen.while_digesting)));
    QVERIFY(posted_ran);
    QCOMPARE(display.result, LARGE_FILE_DIGEST);
    QVERIFY(!is_open(path));
}

void TestDigestInProgress::busy_cursor_until_the_digest_ends_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("digested");
    QTest::newRow("read to its end") << "small" << true;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("changed while read") << "growing" << false;
}

void TestDigestInProgress::busy_cursor_until_the_digest_ends()
{
    QFETCH(QString, file);
    QFETCH(bool, digested);
    QTemporaryDir folder;
    QString path = folder.filePath(file);
    std::function<void()> on_fire;
    if (file == "small") {
        QVERIFY(!write_file(path, "abc").isEmpty());
    } else if (file == "folder") {
        path = folder.path();
    } else if (file == "growing") {
        QVERIFY(!zero_file(path, LARGE_FILE_BYTES).isEmpty());
        // Another program appending to the file whenever the window lets events through.
        on_fire = [name = QFile::encodeName(path)] {
            const int fd = ::open(name.constData(), O_WRONLY | O_APPEND);
            if (fd < 0 || ::write(fd, "x", 1) != 1)
                qFatal("cannot append to %s", name.constData());
            ::close(fd);
        };
    }
    RecordingDisplay display;
    display.result = "an earlier digest";

    Seen seen;
    const QByteArray written = standard_error_of(
        [&] { seen = watched([&] { hashfile(display, LARGE_FILE_ALGORITHM, path); }, on_fire); });
    QVERIFY(seen.while_digesting > 0);
    QCOMPARE(seen.busy_cursor, seen.while_digesting);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(display.result != "an earlier digest", digested);
    if (file == "growing")
        QVERIFY2(written.endsWith(": The file changed while it was read\n"), written);
}

void TestDigestInProgress::commands_wait_for_the_digest_data()
{
    QTest::addColumn<QByteArrayList>("buttons");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("closed");
    // "Kivo file" digests 2^28 zero bytes under sha256, and while it does, these buttons are
    // pressed; then the result box shows these texts one after another, and the info line ends
    // on `info`. The digest takes a few passes of events, in which a command that ran inside
    // another would run the rest.
    // sha256sum of 2^28 zero bytes.
    const QString ZEROS = "a6d72ac7690f53be6ae46ba88506bd97302a093f7108472bd9efc3cefda06484";
    const QString file_info = QStringLiteral("sha256 hash for file %1");
    const QString text_info = QStringLiteral("sha256 hash for input 'typed'");
    // sha256sum of "typed".
    const QString typed = "2259e961582c9ae17235db655c751ddb198605c3bea788a4170a8baa3511c614";
    QTest::newRow("nothing") << QByteArrayList {} << QStringList { ZEROS } << file_info << false;
    QTest::newRow("Kivo text") << QByteArrayList { "btn" } << QStringList { ZEROS, typed }
                               << text_info << false;
    QTest::newRow("?") << QByteArrayList { "other_button" } << QStringList { ZEROS, about_text() }
                       << QString() << false;
    // "x" closes at once, and the digest stops on the way; "Kivo file" reads "Stop" meanwhile. A
    // stop forgets what was pressed before it, and after it while the digest came to its end.
    const QString stopped = QStringLiteral("sha256 digest of zeros stopped");
    QTest::newRow("x") << QByteArrayList { "close_button" } << QStringList {} << stopped << true;
    QTest::newRow("Kivo file, which reads Stop")
        << QByteArrayList { "btnhashfile" } << QStringList {} << stopped << false;
    QTest::newRow("Stop then Kivo text")
        << QByteArrayList { "btnhashfile", "btn" } << QStringList {} << stopped << false;
    QTest::newRow("Kivo text then Stop")
        << QByteArrayList { "btn", "btnhashfile" } << QStringList {} << stopped << false;
    QTest::newRow("? then Kivo text")
        << QByteArrayList { "other_button", "btn" } << QStringList { ZEROS, about_text(), typed }
        << text_info << false;
    QTest::newRow("Kivo text then ?")
        << QByteArrayList { "btn", "other_button" } << QStringList { ZEROS, typed, about_text() }
        << QString() << false;
    QTest::newRow("x then Kivo text, which no longer runs")
        << QByteArrayList { "close_button", "btn" } << QStringList {} << stopped << true;
}

// Each command runs alone and to its end: no result shows while a digest is still in progress
// (its busy cursor shows), and the results show in the order the buttons were pressed.
void TestDigestInProgress::commands_wait_for_the_digest()
{
    QFETCH(QByteArrayList, buttons);
    QFETCH(QStringList, results);
    QFETCH(QString, info);
    QFETCH(bool, closed);
    const QTemporaryDir folder(SHORT_FOLDER);
    const QString path = zero_file(folder.filePath("zeros"), qint64 { 1 } << 28);
    QVERIFY(!path.isEmpty());
    MainWindow root;
    QVERIFY(show_exposed(root));
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("typed");
    QVERIFY(drop_file(root, path));
    const ScreenReaderPolling polling;
    QStringList shown;
    int shown_inside_a_digest = 0;
    connect(
        control<QPlainTextEdit>(root, "hashedresultbox"), &QPlainTextEdit::textChanged, this, [&] {
            shown << result_box(root);
            shown_inside_a_digest += busy_cursor_shows() ? 1 : 0;
        });
    bool pressed_inside = false;
    inside_next_digest(root, [&] {
        for (const QByteArray& button : buttons)
            press(root, button);
        // Not one has run yet.
        pressed_inside = shown.isEmpty();
    });

    press(root, "btnhashfile");
    QVERIFY(pressed_inside);
    QTRY_COMPARE(shown, results);
    // Nothing more comes: every command that was to run has run.
    QTest::qWait(50);
    QCOMPARE(shown, results);
    QCOMPARE(shown_inside_a_digest, 0);
    QCOMPARE(info_line(root), info.contains("%1") ? info.arg(path) : info);
    QCOMPARE(root.isVisible(), !closed);
}

// "open" pressed during a digest opens its dialog once the digest has ended, without the busy
// cursor; the file it chooses is never named for the digest of another.
void TestDigestInProgress::open_waits_for_the_digest()
{
    const QTemporaryDir folder(SHORT_FOLDER);
    const QString first = write_file(folder.filePath("abc"), "abc");
    const QString second = write_file(folder.filePath("empty"), "");
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    MainWindow root;
    QVERIFY(show_exposed(root));
    QVERIFY(drop_file(root, first));
    const ScreenReaderPolling polling;
    QStringList infos;
    connect(control<QPlainTextEdit>(root, "hashedresultbox"), &QPlainTextEdit::textChanged, this,
        [&] { infos << result_box(root); });
    inside_next_digest(root, [&] { press(root, "btnopenfile"); });
    DialogSeen dialog;
    choose_in_next_dialog(root, second, first, dialog);

    press(root, "btnhashfile");
    QTRY_VERIFY(dialog.shown);
    QCOMPARE(infos, QStringList { SHA256_ABC });
    QCOMPARE(info_line(root), "sha256 hash for file " + first);
    press(root, "btnhashfile");
    QTRY_COMPARE(infos, (QStringList { SHA256_ABC, SHA256_EMPTY }));
    QVERIFY(dialog.shown);
    QVERIFY(!dialog.while_digesting);
    QVERIFY(!dialog.busy_cursor);
    QCOMPARE(info_line(root), "sha256 hash for file " + second);
}

void TestDigestInProgress::keys_that_close_the_list_end_there_data()
{
    QTest::addColumn<bool>("waited");
    QTest::addColumn<Qt::Key>("key");
    // Keys that waited for a digest were aimed at the main window, before the list opened.
    QTest::newRow("Return that waited") << true << Qt::Key_Return;
    QTest::newRow("Enter that waited") << true << Qt::Key_Enter;
    QTest::newRow("Return on an idle window") << false << Qt::Key_Return;
}

// The list opened with the pointer, Up twice and Return: sha1 is chosen, two above sha256, and
// the input field holds what was typed, with no line feed.
void TestDigestInProgress::keys_that_close_the_list_end_there()
{
    QFETCH(bool, waited);
    QFETCH(Qt::Key, key);
    MainWindow root;
    QVERIFY(show_active(root));
    auto* hashtext = control<QPlainTextEdit>(root, "hashtext");
    QTest::keyClicks(hashtext, "Z1");
    auto* combo = control<QComboBox>(root, "combo");
    const QRect box = combo->geometry();
    QTest::mouseClick(
        root.windowHandle(), Qt::LeftButton, {}, QPoint(box.right() - 3, box.center().y()));
    QTRY_VERIFY(combo->view()->isVisible());
    QWindow* aimed_at = waited ? root.windowHandle() : combo->view()->window()->windowHandle();
    QTest::keyClick(aimed_at, Qt::Key_Up);
    QTest::keyClick(aimed_at, Qt::Key_Up);
    QTest::keyClick(aimed_at, key);
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->currentText(), QStringLiteral("sha1"));
    QCOMPARE(hashtext->toPlainText(), QStringLiteral("Z1"));
    QCOMPARE(QApplication::focusWidget(), hashtext);
}

void TestDigestInProgress::held_key_presses_once_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<bool>("marked");
    // Held, a key arrives as releases and presses that share their time stamps; X11 leaves some
    // unmarked as repeats.
    QTest::newRow("result box, repeats unmarked") << QByteArray("hashedresultbox") << false;
    QTest::newRow("result box, repeats marked") << QByteArray("hashedresultbox") << true;
    QTest::newRow("Kivo text, repeats unmarked") << QByteArray("btn") << false;
    QTest::newRow("Kivo text, repeats marked") << QByteArray("btn") << true;
    QTest::newRow("?, repeats unmarked") << QByteArray("other_button") << false;
}

// Space held for five repeats presses once; pressed twice, it presses twice.
void TestDigestInProgress::held_key_presses_once()
{
    QFETCH(QByteArray, control);
    QFETCH(bool, marked);
    MainWindow root;
    QVERIFY(show_exposed(root));
    QWidget* pressed = ::control(root, control.constData());
    const QSignalSpy presses(
        pressed, qobject_cast<ResultBox*>(pressed) ? SIGNAL(pressed()) : SIGNAL(clicked()));
    quint64 time = 1000;
    send_key(pressed, QEvent::KeyPress, Qt::Key_Space, time);
    for (int repeat = 0; repeat < 5; ++repeat) {
        time += 33;
        send_key(pressed, QEvent::KeyRelease, Qt::Key_Space, time, marked);
        send_key(pressed, QEvent::KeyPress, Qt::Key_Space, time, marked);
    }
    send_key(pressed, QEvent::KeyRelease, Qt::Key_Space, time + 20);
    QCOMPARE(presses.count(), 1);

    send_key(pressed, QEvent::KeyPress, Qt::Key_Space, time + 200);
    send_key(pressed, QEvent::KeyRelease, Qt::Key_Space, time + 280);
    QCOMPARE(presses.count(), 2);
}

// To assistive technology the window is busy while a file is digested, and only then.
void TestDigestInProgress::window_busy_while_digesting()
{
    const QTemporaryDir folder(SHORT_FOLDER);
    const QString path = write_file(folder.filePath("abc"), "abc");
    MainWindow root;
    QVERIFY(show_exposed(root));
    QVERIFY(drop_file(root, path));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&root);
    QVERIFY(!window->state().busy);
    std::optional<bool> busy_inside;
    inside_next_digest(root, [&] { busy_inside = window->state().busy; });
    press(root, "btnhashfile");
    QCOMPARE(busy_inside, std::optional(true));
    QVERIFY(!window->state().busy);
    // SHA-256 of "abc", FIPS 180-2, appendix B.1.
    QCOMPARE(result_box(root),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

void TestDigestInProgress::input_waits_in_its_order_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("digested"); // the text "Kivo text" digested last
    QTest::addColumn<QString>("field");
    // While "Kivo file" digests, keys typed into the input field ("key"), clicks made with the
    // pointer ("click") and presses through the accessibility bus ("press"): once the digest has
    // ended, each has its effect in the order it was made, as on an idle window.
    QTest::newRow("key, then a screen reader's press")
        << QStringList { "key Z", "press btn" } << "typedZ"
        << "typedZ";
    QTest::newRow("a screen reader's press, then a key")
        << QStringList { "press btn", "key Z" } << "typed"
        << "typedZ";
    QTest::newRow("a click, then a key") << QStringList { "click btn", "key Y" } << "typed"
                                         << "typedY";
    QTest::newRow("key, click, key") << QStringList { "key A", "click btn", "key B" } << "typedA"
                                     << "typedAB";
    QTest::newRow("click on the result box, then a key, then a press")
        << QStringList { "click hashedresultbox", "key C", "press btn" } << "typedC"
        << "typedC";
}

// The input is sent through the platform's interface, as the platform hands it to the program.
void TestDigestInProgress::input_waits_in_its_order()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, digested);
    QFETCH(QString, field);
    const QTemporaryDir folder(SHORT_FOLDER);
    const QString path = zero_file(folder.filePath("zeros"), LARGE_FILE_BYTES);
    QVERIFY(!path.isEmpty());
    MainWindow root;
    QVERIFY(show_active(root));
    auto* hashtext = control<QPlainTextEdit>(root, "hashtext");
    hashtext->setPlainText("typed");
    hashtext->moveCursor(QTextCursor::End);
    QVERIFY(drop_file(root, path));
    bool ran_inside = false;
    inside_next_digest(root, [&] {
        for (const QString& step : steps) {
            const QString what = step.section(u' ', 1);
            if (step.startsWith("key "))
                QTest::keyClick(root.windowHandle(), what.at(0).toLatin1());
            else if (step.startsWith("click "))
                click(control(root, what.toLatin1().constData()));
            else
                press(root, what.toLatin1());
        }
        ran_inside = hashtext->toPlainText() != "typed" || result_box(root) != " ";
    });
    press(root, "btnhashfile");
    QVERIFY(!ran_inside);
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(digested.toUtf8(), QCryptographicHash::Sha256).toHex());
    QTRY_COMPARE(result_box(root), expected);
    QCOMPARE(info_line(root), "sha256 hash for input '" + digested + "'");
    QTRY_COMPARE(hashtext->toPlainText(), field);
}

// Escape during a digest stops it: no digest shows, the info line says so, and a key and a press
// made before it are forgotten.
void TestDigestInProgress::escape_stops_and_forgets()
{
    const QTemporaryDir folder(SHORT_FOLDER);
    const QString path = zero_file(folder.filePath("zeros"), LARGE_FILE_BYTES);
    QVERIFY(!path.isEmpty());
    MainWindow root;
    QVERIFY(show_active(root));
    auto* hashtext = control<QPlainTextEdit>(root, "hashtext");
    hashtext->setPlainText("typed");
    hashtext->moveCursor(QTextCursor::End);
    QVERIFY(drop_file(root, path));
    inside_next_digest(root, [&] {
        QTest::keyClick(root.windowHandle(), 'Z');
        press(root, "btn");
        QTest::keyClick(root.windowHandle(), Qt::Key_Escape);
    });
    press(root, "btnhashfile");
    QCOMPARE(info_line(root), QStringLiteral("sha256 digest of zeros stopped"));
    QTest::qWait(50); // where a forgotten command would run
    QCOMPARE(result_box(root), QStringLiteral(" "));
    QCOMPARE(hashtext->toPlainText(), QStringLiteral("typed"));
    QCOMPARE(control<QPushButton>(root, "btnhashfile")->text(), QStringLiteral("Kivo file"));
    QVERIFY(!control<QLabel>(root, "progressline")->isVisible());
}

QTEST_MAIN(TestDigestInProgress)
#include "test_digest_in_progress.moc"
