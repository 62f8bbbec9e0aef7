// SPDX-License-Identifier: MIT
// "Kivo text" and "Kivo file" on a recording display: digests, descriptions and messages.
#include "command_helpers.h"
#include "commands/hash_commands.h"
#include "files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tests for the text and file digest commands. Each case runs hashbuttonpressed or hashfile
// against a RecordingDisplay, then checks its result box, its info line and, where there is one,
// its spoken message. Some cases also check what was written to the standard error stream. A
// failed command leaves the earlier result or info in place and reports the problem instead. An
// invalid algorithm name is reported before any check on the file.
const QString ABC_SHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The user id given to setfsuid while root reads the unreadable file; setfsuid(0) puts root back
// afterwards.
constexpr uid_t NOBODY = 65534;

} // namespace

class TestHashCommands : public QObject {
    Q_OBJECT

private slots:
    void text_digest_and_description_data();
    void text_digest_and_description();
    void invalid_names_data();
    void invalid_names();
    void spoon_is_replaced_by_a_valid_digest();
    void no_file_selected();
    void file_digest_and_description();
    void awkward_file_names_data();
    void awkward_file_names();
    void name_that_is_not_utf8();
    void unreadable_file_is_told_data();
    void unreadable_file_is_told();
};

void TestHashCommands::text_digest_and_description_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<QString>("info");
    // The info line quotes the input exactly as it was given.
    QTest::newRow("abc") << "abc"
                         << "sha256" << ABC_SHA256 << "sha256 hash for input 'abc'";
    QTest::newRow("empty text")
        << ""
        << "sha256"
        << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"
        << "sha256 hash for input ''";
    // é is the two UTF-8 bytes C3 A9: md5 of them, not of Latin-1 E9.
    QTest::newRow("e acute as UTF-8")
        << QString(u'é') << "md5"
        << "66ddcd97cfdeabb2f6fb8a999b4bc76f" << QString::fromUtf8("md5 hash for input 'é'");
    // The digest covers "abc\n", yet the description shows 'abc' with no line feed.
    QTest::newRow("final line feed kept") << "abc\n"
                                          << "sha1"
                                          << "03cfd743661f07975fa2f1220c5194cbaff48451"
                                          << "sha1 hash for input 'abc'";
}

void TestHashCommands::text_digest_and_description()
{
    QFETCH(QString, text);
    QFETCH(QString, algorithm);
    QFETCH(QString, digest);
    QFETCH(QString, info);
    RecordingDisplay display;
    hashbuttonpressed(display, text, algorithm);
    QCOMPARE(display.result, digest);
    QCOMPARE(display.info, info);
}

void TestHashCommands::invalid_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("capitals") << "SHA256";
    QTest::newRow("trailing space") << "sha256 ";
    QTest::newRow("hyphen") << "sha-256";
    QTest::newRow("empty") << "";
}

void TestHashCommands::invalid_names()
{
    QFETCH(QString, name);
    RecordingDisplay text_display;
    hashbuttonpressed(text_display, "abc", name);
    // A bad name puts the message in the result box and leaves the info line at the
    // RecordingDisplay's starting value.
    QCOMPARE(text_display.result, QString(NO_SUCH_ALGORITHM));
    QCOMPARE(text_display.info, QStringLiteral("earlier info"));
    // What a screen reader hears besides says why.
    QCOMPARE(text_display.spoken,
        "There is no spoon. No algorithm is named \"" + name + "\"; choose one from the list");

    // Tested before the file: no selection still gives the name's message.
    RecordingDisplay file_display;
    // An empty path with a bad name must still give the name's message, not NO_FILE_SELECTED.
    hashfile(file_display, name, QString());
    QCOMPARE(file_display.result, QString(NO_SUCH_ALGORITHM));
    QCOMPARE(file_display.info, QStringLiteral("earlier info"));
    QCOMPARE(file_display.spoken, text_display.spoken);
}

void TestHashCommands::spoon_is_replaced_by_a_valid_digest()
{
    RecordingDisplay display;
    // The first call leaves the no-spoon message, and the second, valid call must overwrite it.
    hashbuttonpressed(display, "abc", "SHA256");
    hashbuttonpressed(display, "abc", "sha256");
    QCOMPARE(display.result, ABC_SHA256);
    QCOMPARE(display.info, QStringLiteral("sha256 hash for input 'abc'"));
}

void TestHashCommands::no_file_selected()
{
    RecordingDisplay display;
    // The result is set beforehand so the test can show that having no file leaves it untouched.
    display.result = "an earlier digest";
    hashfile(display, "sha256", QString());
    QCOMPARE(display.result, QStringLiteral("an earlier digest"));
    QCOMPARE(display.info, QString(NO_FILE_SELECTED));
}

void TestHashCommands::file_digest_and_description()
{
    QTemporaryDir folder;
    // A 60-character name makes "sha256 hash for file " + path longer than 60, so the info line
    // keeps its first 60 characters and adds "...".
    const QString path = folder.filePath(QString(60, 'n'));
    write_file(path, "abc");
    RecordingDisplay display;
    hashfile(display, "sha256", path);
    QCOMPARE(display.result, ABC_SHA256);
    QCOMPARE(display.info, ("sha256 hash for file " + path).left(60) + "...");
}

void TestHashCommands::awkward_file_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("spaces") << "a file name with spaces";
    QTest::newRow("quotes") << "it's \"quoted\"";
    QTest::newRow("line feed") << "two\nlines";
    QTest::newRow("leading dashes") << "--help";
    QTest::newRow("markup") << "<b>bold &amp; <img src=x>";
    QTest::newRow("shell syntax") << "$(touch pwned); `id` | x";
    QTest::newRow("beyond the BMP") << QString::fromUcs4(U"clef \U0001D11E");
}

void TestHashCommands::awkward_file_names()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    // The name becomes one path component, line feeds, quotes and shell syntax included.
    const QString path = folder.filePath(name);
    write_file(path, "abc");
    RecordingDisplay display;
    // Digested as named, without a word: a name taken apart would fail with a message.
    const QByteArray written = standard_error_of([&] { hashfile(display, "sha256", path); });
    QCOMPARE(display.result, ABC_SHA256);
    // Empty standard error shows the whole path reached the file as a single argument.
    QCOMPARE(written, QByteArray());
}

// Qt shows the byte 0xE9 as U+FFFD; the file is still found by its exact bytes.
void TestHashCommands::name_that_is_not_utf8()
{
    QTemporaryDir folder;
    // The name is built from bytes so that it can hold one that is not valid UTF-8.
    const QByteArray raw_name = QFile::encodeName(folder.path()) + "/caf\xe9.txt";
    // O_EXCL makes creation fail if the name already exists; 0600 lets the owner read the file
    // back.
    const int fd = ::open(raw_name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abc", 3), 3);
    ::close(fd);

    const QString as_qt_shows_it = QFile::decodeName(raw_name);
    // This confirms the decoded name really lost the byte, so the case does test a lossy name.
    QVERIFY(as_qt_shows_it.contains(QChar::ReplacementCharacter));
    RecordingDisplay display;
    hashfile(display, "sha256", as_qt_shows_it);
    ::unlink(raw_name.constData()); // beyond QTemporaryDir's reach
    QCOMPARE(display.result, ABC_SHA256);
}

void TestHashCommands::unreadable_file_is_told_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("told");
    // Rows whose path starts with '/' are used as they are; the info line names only the last path
    // component.
    QTest::newRow("missing file") << "/nonexistent/kivo"
                                  << "Cannot read kivo: no such file or directory";
    QTest::newRow("directory") << "/tmp"
                               << "Cannot read tmp: is a directory";
    QTest::newRow("endless device") << "/dev/zero"
                                    << "Cannot read zero: not a regular file";
    QTest::newRow("failing read") << "/proc/self/mem"
                                  << "Cannot read mem: input/output error";
    // A relative path marks the case where the test creates the file itself in the temporary
    // folder.
    QTest::newRow("no read permission") << "noread.txt"
                                        << "Cannot read noread.txt: permission denied";
    // An 80-character name is cut to 21 characters plus "...", but the reason still follows it.
    QTest::newRow("long name, the reason kept")
        << "/nonexistent/" + QString(80, 'n')
        << "Cannot read " + QString(21, 'n') + "...: no such file or directory";
}

// The result box keeps the last result; the info line says why, and so does one line on the
// standard error stream.
void TestHashCommands::unreadable_file_is_told()
{
    QFETCH(QString, path);
    QFETCH(QString, told);
    QTemporaryDir folder;
    const bool unreadable_here = !path.startsWith(u'/');
    if (unreadable_here) {
        path = folder.filePath(path);
        write_file(path, "abc");
        // Only the owner's write bit is left, so the owner cannot read the file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    // No permission bit stops root: the file system sees this thread as nobody meanwhile, which
    // takes away root's power to read any file.
    const bool as_nobody = unreadable_here && ::geteuid() == 0;
    RecordingDisplay display;
    display.result = "an earlier digest";
    // The fsuid switch happens inside the captured call, so only hashfile runs as nobody and root
    // is restored before the checks.
    const QByteArray written = standard_error_of([&] {
        if (as_nobody)
            ::setfsuid(NOBODY);
        hashfile(display, "sha256", path);
        if (as_nobody)
            ::setfsuid(0);
    });
    QCOMPARE(display.result, QStringLiteral("an earlier digest"));
    QCOMPARE(display.info, told);
    // One line, naming the file and why
    QVERIFY2(written.startsWith("kivo: cannot digest '" + path.toUtf8() + "': "), written);
    // Exactly one newline, at the very end, so the report is a single line.
    QCOMPARE(written.count('\n'), 1);
    QVERIFY(written.endsWith('\n'));
}

// The tests need no GUI, so the application object is created without one.
QTEST_GUILESS_MAIN(TestHashCommands)
#include "test_hash_commands.moc"
