// SPDX-License-Identifier: MIT
// "open" through the real file dialog, then "Kivo file". On the offscreen platform Qt has no
// desktop dialog, so this drives Qt's own widget dialog, as a user without a desktop would see.
#include "application.h"
#include "command_helpers.h"
#include "main_window.h"
#include "raw_files.h"
#include "window_helpers.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString ABC_SHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Presses "open" and answers the modal dialog once it shows: types `path` into its name field
// and presses Return, or cancels when `path` is empty. Returns whether the dialog appeared.
bool choose_in_dialog(const MainWindow& root, const QString& path)
{
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        auto* name_field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name_field->setText(path);
        QTest::keyClick(name_field, Qt::Key_Return);
    });
    QTimer give_up; // closes dialogs that stay unanswered, so the test fails instead of hanging
    QObject::connect(&give_up, &QTimer::timeout, [&give_up] {
        give_up.setInterval(500);
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    poll.start();
    give_up.start(10000);
    click(control(root, "btnopenfile"));
    return answered;
}

QString write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QString path_line(const MainWindow& root)
{
    return control<QLabel>(root, "filelocationlabel")->text();
}
QString result_box(const MainWindow& root)
{
    return control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText();
}
QString info_line(const MainWindow& root) { return control<QLabel>(root, "hashinfolabel")->text(); }

} // namespace

class TestFileSelection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void path_line_is_shortened_at_38_data();
    void path_line_is_shortened_at_38();
    void choose_and_digest();
    void cancel_clears_the_selection();
    void second_choice_replaces_the_first();
    void name_that_is_not_utf8();
    void failures_leave_the_window_as_it_was_data();
    void failures_leave_the_window_as_it_was();
};

void TestFileSelection::initTestCase() { configure_application(); }

void TestFileSelection::path_line_is_shortened_at_38_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("38 characters shown whole") << 38 << false;
    QTest::newRow("39 characters cut") << 39 << true;
}

void TestFileSelection::path_line_is_shortened_at_38()
{
    QFETCH(int, length);
    QFETCH(bool, shortened);
    QTemporaryDir folder;
    const qsizetype name_length = length - folder.path().size() - 1;
    QVERIFY(name_length > 0);
    const QString path = write_file(folder.filePath(QString(name_length, 'f')), "abc");
    QCOMPARE(path.size(), length);

    MainWindow root;
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QVERIFY(choose_in_dialog(root, path));
    QCOMPARE(path_line(root), shortened ? path.left(38) + "..." : path);
}

void TestFileSelection::choose_and_digest()
{
    QTemporaryDir folder;
    // Markup-like and long enough to be cut on the info line, wherever the temporary folder is.
    const QString path
        = write_file(folder.filePath("it's a <b>file &amp; whose long name is cut"), "abc");
    MainWindow root;
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QVERIFY(choose_in_dialog(root, path));
    QCOMPARE(result_box(root), QStringLiteral(" ")); // choosing touches neither result nor info
    QCOMPARE(info_line(root), QString());

    click(control(root, "btnhashfile"));
    QCOMPARE(result_box(root), ABC_SHA256);
    QCOMPARE(info_line(root), ("sha256 hash for file " + path).left(60) + "...");
}

void TestFileSelection::cancel_clears_the_selection()
{
    QTemporaryDir folder;
    MainWindow root;
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QVERIFY(choose_in_dialog(root, write_file(folder.filePath("a"), "abc")));
    QVERIFY(choose_in_dialog(root, QString()));
    QCOMPARE(path_line(root), QString());

    click(control(root, "btnhashfile"));
    QCOMPARE(info_line(root), QStringLiteral("You need to select a file first"));
    QCOMPARE(result_box(root), QStringLiteral(" "));
}

void TestFileSelection::second_choice_replaces_the_first()
{
    QTemporaryDir folder;
    MainWindow root;
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QVERIFY(choose_in_dialog(root, write_file(folder.filePath("first"), "first")));
    const QString second = write_file(folder.filePath("second"), "abc");
    QVERIFY(choose_in_dialog(root, second));
    QCOMPARE(path_line(root), second.left(38) + (second.size() > 38 ? "..." : ""));
    click(control(root, "btnhashfile"));
    QCOMPARE(result_box(root), ABC_SHA256);
}

// The dialog shows the byte 0xE9 as U+FFFD; the file is still accepted and digested.
void TestFileSelection::name_that_is_not_utf8()
{
    QTemporaryDir folder;
    const QByteArray raw_name = QFile::encodeName(folder.path()) + "/caf\xe9";
    const int fd = ::open(raw_name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abc", 3), 3);
    ::close(fd);

    MainWindow root;
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    const bool chosen = choose_in_dialog(root, QFile::decodeName(raw_name));
    click(control(root, "btnhashfile"));
    ::unlink(raw_name.constData()); // beyond QTemporaryDir's reach
    QVERIFY(chosen);
    QCOMPARE(result_box(root), ABC_SHA256);
}

void TestFileSelection::failures_leave_the_window_as_it_was_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArrayList>("names"); // of the files written for "look-alikes"
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("removed after it was chosen")
        << "removed" << QByteArrayList() << QByteArray("No such file");
    QTest::newRow("FIFO without a writer")
        << "fifo" << QByteArrayList() << QByteArray("Not a regular file");
    QTest::newRow("endless character device")
        << "/dev/zero" << QByteArrayList() << QByteArray("Not a regular file");
    QTest::newRow("read failing on a regular file")
        << "/proc/self/mem" << QByteArrayList() << QByteArray();
    // The dialog gives each of them as "a\uFFFD.txt": none may be digested for another.
    QTest::newRow("two names that decode alike")
        << "look-alikes" << QByteArrayList { "a\xff.txt", "a\xfe.txt" }
        << QByteArray("The name matches more than one file");
    QTest::newRow("U+FFFD itself beside a name that is not UTF-8")
        << "look-alikes" << QByteArrayList { "a\xef\xbf\xbd.txt", "a\xff.txt" }
        << QByteArray("The name matches more than one file");
}

void TestFileSelection::failures_leave_the_window_as_it_was()
{
    QFETCH(QString, kind);
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArray, reason);
    QTemporaryDir folder;
    RawFiles look_alikes;
    QString path = kind;
    if (kind == "removed") {
        path = write_file(folder.filePath("soon gone"), "abc");
    } else if (kind == "fifo") {
        path = folder.filePath("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "look-alikes") {
        for (const QByteArray& name : names)
            QVERIFY(!look_alikes.write(folder, name, name).isEmpty());
        path = folder.filePath(QStringLiteral("a\uFFFD.txt"));
    }

    MainWindow root;
    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    click(control(root, "btn"));
    QVERIFY(choose_in_dialog(root, path));
    QCOMPARE(path_line(root), path.left(38) + (path.size() > 38 ? "..." : ""));
    if (kind == "removed")
        QVERIFY(QFile::remove(path));

    // Returns at once: no read waits on a FIFO or device.
    const QByteArray written = standard_error_of([&] { click(control(root, "btnhashfile")); });
    QCOMPARE(result_box(root), ABC_SHA256);
    QCOMPARE(info_line(root), QStringLiteral("sha256 hash for input 'abc'"));
    QVERIFY2(written.startsWith("kivo: cannot digest '" + path.toUtf8() + "': " + reason), written);
    QCOMPARE(written.count('\n'), 1);
}

QTEST_MAIN(TestFileSelection)
#include "test_file_selection.moc"
