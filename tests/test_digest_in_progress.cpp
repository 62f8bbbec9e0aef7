// SPDX-License-Identifier: MIT
// While "Kivo file" reads a file: timers and posted events go through, the busy cursor shows
// from the start to the end of the digest however it ends, and a button pressed meanwhile (as a
// screen reader presses it, which does not wait as input does) runs once the digest has ended.
#include "application.h"
#include "command_helpers.h"
#include "commands/digest_in_progress.h"
#include "commands/hash_commands.h"
#include "digest/digest.h"
#include "files.h"
#include "main_window.h"
#include "shell/about.h"
#include "window_helpers.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// What a timer saw each time it fired while a command ran: whether a digest was in progress,
// and the cursor the application showed.
struct Seen {
    int while_digesting = 0;
    int busy_cursor = 0;
};

// Runs `command` with a timer that fires whenever the event loop is free to fire it, and
// returns what it saw; `on_fire` runs each time too.
template <typename Command> Seen watched(Command command, const std::function<void()>& on_fire = {})
{
    Seen seen;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!DigestInProgress::running())
            return;
        ++seen.while_digesting;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::WaitCursor)
            ++seen.busy_cursor;
        if (on_fire)
            on_fire();
    });
    timer.start();
    command();
    return seen;
}

QString result_box(const MainWindow& root)
{
    return control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText();
}

QString info_line(const MainWindow& root) { return control<QLabel>(root, "hashinfolabel")->text(); }

} // namespace

class TestDigestInProgress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void events_go_through_while_a_file_is_read();
    void busy_cursor_until_the_digest_ends_data();
    void busy_cursor_until_the_digest_ends();
    void buttons_wait_for_the_digest_data();
    void buttons_wait_for_the_digest();
    void waiting_buttons_keep_their_order_data();
    void waiting_buttons_keep_their_order();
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
        qApp, [&] { posted_ran = DigestInProgress::running(); }, Qt::QueuedConnection);

    const Seen seen = watched([&] { hashfile(display, LARGE_FILE_ALGORITHM, path); });
    // Once as the digest starts, and again while the file is read.
    QVERIFY2(seen.while_digesting >= 2, qPrintable(QString::number(seen.while_digesting)));
    QVERIFY(posted_ran);
    QCOMPARE(display.result, LARGE_FILE_DIGEST);
    QVERIFY(!DigestInProgress::running());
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

void TestDigestInProgress::buttons_wait_for_the_digest_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("info");
    QTest::addColumn<bool>("closed");
    const QString untouched = QStringLiteral(" ");
    // FIPS 180-2, appendix B.1: SHA-256 of "abc".
    QTest::newRow("Kivo text") << QByteArray("btn")
                               << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"
                               << "sha256 hash for input 'abc'" << false;
    QTest::newRow("Kivo file, no file selected")
        << QByteArray("btnhashfile") << untouched << QString(NO_FILE_SELECTED) << false;
    QTest::newRow("?") << QByteArray("other_button") << about_text() << QString() << false;
    QTest::newRow("x") << QByteArray("close_button") << untouched << QString() << true;
}

void TestDigestInProgress::buttons_wait_for_the_digest()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, result);
    QFETCH(QString, info);
    QFETCH(bool, closed);
    MainWindow root;
    QVERIFY(show_exposed(root));
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    {
        const DigestInProgress in_progress;
        control<QPushButton>(root, button.constData())->click();
        QCOMPARE(result_box(root), QStringLiteral(" "));
        QCOMPARE(info_line(root), QString());
        QVERIFY(root.isVisible());
    }
    // Not yet: from the event loop, once the command that digested has returned.
    QCOMPARE(result_box(root), QStringLiteral(" "));
    QVERIFY(root.isVisible());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(result_box(root), result);
    QCOMPARE(info_line(root), info);
    QCOMPARE(root.isVisible(), !closed);
}

void TestDigestInProgress::waiting_buttons_keep_their_order_data()
{
    QTest::addColumn<QByteArrayList>("buttons");
    QTest::addColumn<QString>("result");
    QTest::newRow("? then Kivo text") << QByteArrayList { "other_button", "btn" }
                                      << QString::fromStdString(hash_it("abc", "sha256").digest);
    QTest::newRow("Kivo text then ?") << QByteArrayList { "btn", "other_button" } << about_text();
}

void TestDigestInProgress::waiting_buttons_keep_their_order()
{
    QFETCH(QByteArrayList, buttons);
    QFETCH(QString, result);
    MainWindow root;
    QVERIFY(show_exposed(root));
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    {
        const DigestInProgress in_progress;
        for (const QByteArray& button : buttons)
            control<QPushButton>(root, button.constData())->click();
    }
    QCoreApplication::sendPostedEvents();
    QCOMPARE(result_box(root), result);
}

QTEST_MAIN(TestDigestInProgress)
#include "test_digest_in_progress.moc"
