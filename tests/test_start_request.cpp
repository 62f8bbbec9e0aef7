// SPDX-License-Identifier: MIT
// What the command line asks of the window at start-up: the file chosen as "open" or a drop
// chooses it and digested as "Kivo file" digests it, with the clipboard's verdict; or why not.
#include "files.h"
#include "window/application.h"
#include "window/main_window.h"
#include "window/translations.h"
#include "window_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

namespace {

// sha256sum, sha512sum and md5sum of "abc".
const QString ABC_SHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The SHA-512 digest is split over two adjacent literals, which the compiler joins into one
// 128-character string.
const QString ABC_SHA512 = "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                           "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";
const QString ABC_MD5 = "900150983cd24fb0d6963f7d28e17f72";

// Reads the path label as shown. When the folder is long it can be a cut form of the path, so
// tests compare it between windows rather than with the full path.
QString path_line(const MainWindow& root)
{
    return control<QLabel>(root, "filelocationlabel")->text();
}
QString result_box(const MainWindow& root)
{
    return control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText();
}
QString info_line(const MainWindow& root)
{
    // A hidden info label counts as empty. That lets tests compare with QString() whatever text
    // the label kept from before.
    const auto* line = control<QLabel>(root, "hashinfolabel");
    return line->isVisible() ? line->text() : QString();
}
QString algorithm_box(const MainWindow& root)
{
    // Reads currentText. On an editable box this would also report text typed into it, which is
    // why the algorithm test also checks the index.
    return control<QComboBox>(root, "combo")->currentText();
}

// The request that the command line `arguments` make, in the working folder `folder`.
std::variant<StartRequest, int> read(const QStringList& arguments, const QString& folder)
{
    // A relative FILE is resolved against the process's working folder: "abc.txt" read in folder
    // becomes folder + "/abc.txt". So the folder is switched only for the call and restored
    // afterwards, leaving later tests in their own folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    // The program name comes first, as argv[0] does. The UTF-8 byte arrays live in this list so
    // the pointers gathered into argv stay valid until read_command_line returns.
    QList<QByteArray> bytes { "kivo" };
    for (const QString& argument : arguments)
        bytes << argument.toUtf8();
    std::vector<const char*> argv;
    for (const QByteArray& argument : bytes)
        argv.push_back(argument.constData());
    // The result is either a StartRequest or an int. In test_translations' main the int is the
    // exit status of an answer such as --help or a usage error.
    auto request = read_command_line(static_cast<int>(argv.size()), argv.data());
    QDir::setCurrent(before);
    return request;
}

} // namespace

// Each test parses a command line with read() and hands the request to MainWindow::start_with
// before the window is shown. It then checks what the widgets show once the window is exposed.
class TestStartRequest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void file_is_chosen_and_digested_data();
    void file_is_chosen_and_digested();
    void file_that_cannot_be_digested_data();
    void file_that_cannot_be_digested();
    void reason_in_the_windows_language();
    void algorithm_alone();
    void no_request_leaves_the_start_as_it_is();
};

void TestStartRequest::initTestCase() { configure_application(); }

// Each row gives the options placed before FILE, the combo text expected afterwards and the digest
// of "abc" under that algorithm. The MD5 row shows that "MD5" is accepted in upper case and shown
// as "md5".
void TestStartRequest::file_is_chosen_and_digested_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("digest");
    QTest::newRow("the default algorithm") << QStringList() << "sha256" << ABC_SHA256;
    QTest::newRow("-a sha512") << QStringList { "-a", "sha512" } << "sha512" << ABC_SHA512;
    QTest::newRow("--algorithm=MD5") << QStringList { "--algorithm=MD5" } << "md5" << ABC_MD5;
}

// As the file given by its name in the working folder; then the same file dropped on another
// window shows the same everywhere.
void TestStartRequest::file_is_chosen_and_digested()
{
    QFETCH(QStringList, options);
    QFETCH(QString, algorithm);
    QFETCH(QString, digest);
    // Kept alive for the whole test, so the file exists for both windows.
    const QTemporaryDir base;
    // Longer than the path line shows, so that it is cut as "open" cuts it.
    const QString folder = folder_of_length(base, 50);
    // write_file returns the written path, or an empty string when writing fails.
    QVERIFY(!write_file(folder + "/abc.txt", "abc").isEmpty());
    // The clipboard holds a checksum line, digest then two spaces then the name, and the verdict
    // label must find the digest in it.
    QGuiApplication::clipboard()->setText(digest + "  abc.txt\n");

    // The file name comes after the options, as the last argument.
    const auto request = read(options + QStringList { "abc.txt" }, folder);
    QVERIFY(std::holds_alternative<StartRequest>(request));
    QCOMPARE(std::get<StartRequest>(request).file, folder + "/abc.txt");
    MainWindow root;
    // The request is applied before the window is shown, and the algorithm is already in the combo
    // at that point.
    root.start_with(std::get<StartRequest>(request));
    QCOMPARE(algorithm_box(root), algorithm);
    QVERIFY(show_exposed(root));
    // The digest can arrive after show_exposed returns, so the compare is retried until it appears
    // or times out.
    QTRY_COMPARE(result_box(root), digest);
    // Only the prefix is compared, because the rest holds the path. algorithm.size() + 15 covers
    // the name plus " hash for file ": for "sha256" that is 6 + 15 = 21 characters.
    QCOMPARE(info_line(root).left(algorithm.size() + 15), algorithm + " hash for file ");
    QTRY_COMPARE(control<QLabel>(root, "verdictlabel")->text(),
        QStringLiteral("\u2714 Matches the clipboard"));

    // The second window reaches the same file the way a user would: it chooses the algorithm,
    // drops the file and presses the file button.
    MainWindow dropped_on;
    QVERIFY(show_exposed(dropped_on));
    control<QComboBox>(dropped_on, "combo")->setCurrentText(algorithm);
    QVERIFY(drop_file(dropped_on, folder + "/abc.txt"));
    control<QPushButton>(dropped_on, "btnhashfile")->click();
    // Equal path lines show that the long folder is cut the same way whether the file came from
    // the command line or from a drop.
    QCOMPARE(path_line(root), path_line(dropped_on));
    QCOMPARE(info_line(root), info_line(dropped_on));
    QCOMPARE(result_box(root), result_box(dropped_on));
}

// Each row pairs FILE with its reason. The reason names the last part of what was given, so the
// URI gives "x.iso" and the empty argument leaves nothing before the colon.
void TestStartRequest::file_that_cannot_be_digested_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a missing file") << "missing.txt"
                                    << "Cannot read missing.txt: no such file or directory";
    QTest::newRow("a folder") << "folder"
                              << "Cannot read folder: is a directory";
    QTest::newRow("a remote URI") << "sftp://example.org/x.iso"
                                  << "Cannot read x.iso: not a local file";
    QTest::newRow("the empty text") << ""
                                    << "Cannot read : no such file or directory";
}

// The window opens as it does without FILE, with why on the info line.
void TestStartRequest::file_that_cannot_be_digested()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    // The "folder" row needs a real directory inside the working folder.
    const QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("folder"));

    const auto request = read({ argument }, folder.path());
    QVERIFY(std::holds_alternative<StartRequest>(request));
    // An unreadable FILE still gives a StartRequest, not an exit status, but with an empty file.
    // The window therefore starts as it does without one.
    QCOMPARE(std::get<StartRequest>(request).file, QString());
    MainWindow root;
    root.start_with(std::get<StartRequest>(request));
    QVERIFY(show_exposed(root));
    // The reason can appear only after the window is exposed.
    QTRY_COMPARE(info_line(root), expected);
    QCOMPARE(path_line(root), "No file selected.");
    // A single space is what the result box holds when there is no result.
    QCOMPARE(result_box(root), " ");
    // With no file chosen, the file button only asks for one. This shows the failed argument was
    // not kept as the chosen file.
    control<QPushButton>(root, "btnhashfile")->click();
    QCOMPARE(info_line(root), "You need to select a file first");
}

// The command line is read before the window loads its language; what the info line says of a
// file is worded once it has.
void TestStartRequest::reason_in_the_windows_language()
{
    // Parsed while the C catalogue is in place, so the German wording can only come from the
    // window.
    const auto request = read({ "sftp://example.org/x.iso" }, QDir::currentPath());
    QVERIFY(std::holds_alternative<StartRequest>(request));
    // German is installed after parsing and before the window is built.
    install_translations(QLocale(QLocale::German, QLocale::Germany));
    MainWindow root;
    root.start_with(std::get<StartRequest>(request));
    QVERIFY(show_exposed(root));
    QTRY_COMPARE(info_line(root), "x.iso ist nicht lesbar: keine lokale Datei");
    // Back to C, so the following tests see the source texts.
    install_translations(QLocale::c());
}

void TestStartRequest::algorithm_alone()
{
    // FILE is omitted here. "SHA3-512" is matched in any case with '-' read as '_', and the combo
    // shows "sha3_512".
    const auto request = read({ "-a", "SHA3-512" }, QDir::currentPath());
    QVERIFY(std::holds_alternative<StartRequest>(request));
    MainWindow root;
    root.start_with(std::get<StartRequest>(request));
    QVERIFY(show_exposed(root));
    QCOMPARE(algorithm_box(root), "sha3_512");
    // Checking the index as well as the text shows that a list entry was selected, not just text
    // put into the editable box.
    QCOMPARE(control<QComboBox>(root, "combo")->currentIndex(), 10);
    // The short wait lets queued start-up work run, so the blank checks show that nothing was
    // digested rather than nothing yet.
    QTest::qWait(50);
    QCOMPARE(path_line(root), "No file selected.");
    QCOMPARE(result_box(root), " ");
    QCOMPARE(info_line(root), QString());
}

void TestStartRequest::no_request_leaves_the_start_as_it_is()
{
    // With no arguments the window keeps its defaults: sha256 and no file.
    const auto request = read({}, QDir::currentPath());
    QVERIFY(std::holds_alternative<StartRequest>(request));
    MainWindow root;
    root.start_with(std::get<StartRequest>(request));
    QVERIFY(show_exposed(root));
    QTest::qWait(50);
    QCOMPARE(algorithm_box(root), "sha256");
    QCOMPARE(path_line(root), "No file selected.");
    QCOMPARE(result_box(root), " ");
    QCOMPARE(info_line(root), QString());
}

// QTEST_MAIN creates the QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(TestStartRequest)
#include "test_start_request.moc"
