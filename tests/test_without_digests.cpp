// SPDX-License-Identifier: MIT
// The engine and the commands when OpenSSL can provide no digest at all: failures come back as
// values, and the window is left as it was.
#include "command_helpers.h"
#include "commands/hash_commands.h"
#include "digest/algorithms.h"
#include "digest/digest.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Test case run in a process whose OpenSSL configuration comes from no_digests.cnf, so every
// digest request is expected to fail.
class TestWithoutDigests : public QObject {
    Q_OBJECT

private slots:
    void engine_reports_the_failure_data();
    void engine_reports_the_failure();
    void commands_keep_the_result_and_say_why_data();
    void commands_keep_the_result_and_say_why();
};

// One row per name that algos_available yields, so each listed algorithm is checked.
void TestWithoutDigests::engine_reports_the_failure_data()
{
    QTest::addColumn<QString>("algorithm");
    for (const std::string_view name : algos_available())
        QTest::newRow(name.data()) << QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Each listed name must still be found, yet hashing text and hashing a file must both fail with
// digest_unavailable instead of throwing.
void TestWithoutDigests::engine_reports_the_failure()
{
    QFETCH(QString, algorithm);
    const std::error_code unavailable = DigestError::digest_unavailable;
    const Algorithm* named = find_algorithm(algorithm.toStdString());
    QVERIFY(named);
    const DigestResult text = hash_it("abc", *named);
    // A failed DigestResult tests false and carries no digest bytes.
    QVERIFY(!text);
    QCOMPARE(text.error, unavailable);
    QVERIFY(text.digest.empty());

    const DigestResult file
        = hash_file_chunks(QFile::encodeName(KIVO_TEST_DATA "/text.txt").toStdString(), *named);
    QVERIFY(!file);
    QCOMPARE(file.error, unavailable);
}

void TestWithoutDigests::commands_keep_the_result_and_say_why_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("told"); // on the info line
    // The file row names the full path on standard error but only the file name on the info line.
    QTest::newRow("Kivo text") << "text"
                               << QByteArray("kivo: cannot digest the text: OpenSSL cannot "
                                             "provide this digest\n")
                               << "Cannot digest the text: OpenSSL cannot provide this digest";
    QTest::newRow("Kivo file") << "file"
                               << QByteArray("kivo: cannot digest '" KIVO_TEST_DATA
                                             "/text.txt': OpenSSL cannot provide this digest\n")
                               << "Cannot digest text.txt: OpenSSL cannot provide this digest";
}

// The display starts out holding an earlier result, so the test can show a failed command leaves
// it alone.
void TestWithoutDigests::commands_keep_the_result_and_say_why()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, message);
    QFETCH(QString, told);
    RecordingDisplay display;
    display.result = "an earlier digest";
    // Everything the command writes to standard error during the lambda is captured and must match
    // the row's message exactly.
    const QByteArray written = standard_error_of([&] {
        if (command == "text")
            hashbuttonpressed(display, "abc", "sha256");
        else
            hashfile(display, "sha256", KIVO_TEST_DATA "/text.txt");
    });
    QCOMPARE(written, message);
    QCOMPARE(display.result, QStringLiteral("an earlier digest"));
    QCOMPARE(display.info, told);
    // The test never sets the path, so this checks that the failure kept the path it started with.
    QCOMPARE(display.path, QStringLiteral("earlier path"));
}

int main(int argc, char** argv)
{
    // Read when OpenSSL first initialises, which has not happened yet.
    qputenv("OPENSSL_CONF", KIVO_TEST_DATA "/no_digests.cnf");
    // The application is created only after OPENSSL_CONF is set, so nothing can initialise OpenSSL
    // before the variable is in place.
    QCoreApplication application(argc, argv);
    TestWithoutDigests test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_without_digests.moc"
