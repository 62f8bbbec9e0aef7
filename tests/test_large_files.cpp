// SPDX-License-Identifier: MIT
// Files past 4 GiB, constant memory and a file that grows while it is read, on sparse files.
// Slow (tens of seconds), so these run only with `ctest --preset large`.
#include "command_helpers.h"
#include "commands/hash_commands.h"
#include "digest/algorithms.h"
#include "digest/digest.h"
#include "files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

constexpr qint64 GIB = qint64 { 1 } << 30;

// The digest of the file at `path` by the table's algorithm `name`.
DigestResult digest_of_file(const QString& path, std::string_view name)
{
    const Algorithm* algorithm = find_algorithm(name);
    if (!algorithm)
        qFatal("no algorithm named %.*s", static_cast<int>(name.size()), name.data());
    return hash_file_chunks(QFile::encodeName(path).toStdString(), *algorithm);
}

long peak_resident_kib()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestLargeFiles : public QObject {
    Q_OBJECT

private slots:
    void past_four_gib();
    void memory_stays_constant();
    void file_growing_while_read();
};

void TestLargeFiles::past_four_gib()
{
    QTemporaryDir folder;
    // "kivo" straddles the 2^32 boundary; the reference digests are from coreutils.
    const QString path = zero_file(folder.filePath("big"), 4 * GIB + 3);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(4 * GIB - 2) && file.write("kivo") == 4);
    file.close();
    const DigestResult sha1 = digest_of_file(path, "sha1");
    QVERIFY(sha1);
    QCOMPARE(QString::fromStdString(sha1.digest),
        QStringLiteral("a694dbe6404f6041f67655ab058444a6dfeb1b41"));
}

void TestLargeFiles::memory_stays_constant()
{
    QTemporaryDir folder;
    const QString small = zero_file(folder.filePath("small"), 1 << 20);
    const QString large = zero_file(folder.filePath("large"), 8 * GIB);
    QVERIFY(!small.isEmpty() && !large.isEmpty());
    QVERIFY(digest_of_file(small, "sha256"));
    const long after_small = peak_resident_kib();
    QVERIFY(digest_of_file(large, "sha256"));
    const long after_large = peak_resident_kib();
    qInfo(
        "peak resident memory: %ld KiB after 1 MiB, %ld KiB after 8 GiB", after_small, after_large);
    QVERIFY(after_large - after_small < 2048);
}

// Another program appends to the file throughout the seconds that reading it takes: "Kivo file"
// shows no digest and says why, on the info line and on one line of the standard error stream.
void TestLargeFiles::file_growing_while_read()
{
    QTemporaryDir folder;
    const QString path = zero_file(folder.filePath("growing"), 2 * GIB);
    QVERIFY(!path.isEmpty());
    QProcess writer;
    writer.start("sh", { "-c", "while :; do printf x >>\"$1\"; sleep 0.01; done", "sh", path });
    QVERIFY(writer.waitForStarted());
    QTRY_VERIFY(QFileInfo(path).size() > 2 * GIB); // it is writing

    RecordingDisplay display;
    display.result = "an earlier digest";
    const QByteArray written = standard_error_of([&] { hashfile(display, "sha256", path); });
    writer.kill();
    writer.waitForFinished();
    QCOMPARE(display.result, QStringLiteral("an earlier digest"));
    QCOMPARE(
        display.info, QStringLiteral("Cannot read growing: the file changed while it was read"));
    QCOMPARE(written,
        "kivo: cannot digest '" + path.toUtf8() + "': The file changed while it was read\n");
}

QTEST_GUILESS_MAIN(TestLargeFiles)
#include "test_large_files.moc"
