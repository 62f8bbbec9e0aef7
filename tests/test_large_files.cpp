// SPDX-License-Identifier: MIT
// Files past 4 GiB, constant memory and a file that grows while it is read, on sparse files.
// Slow (tens of seconds), so these run only with `ctest --preset large`.
#include "command_helpers.h"
#include "commands/hash_commands.h"
#include "digest/digest.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr qint64 GIB = qint64 { 1 } << 30;

// A sparse file of `size` bytes, zero but for "kivo" written across the offset `at`.
QByteArray sparse_file(const QString& path, qint64 size, qint64 at = -1)
{
    QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, size) != 0)
        qFatal("cannot make %s", name.constData());
    if (at >= 0 && ::pwrite(fd, "kivo", 4, at) != 4)
        qFatal("cannot write %s", name.constData());
    ::close(fd);
    return name;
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
    const QByteArray name = sparse_file(folder.filePath("big"), 4 * GIB + 3, 4 * GIB - 2);
    const DigestResult sha1 = hash_file_chunks(name.toStdString(), "sha1");
    QVERIFY(sha1);
    QCOMPARE(QString::fromStdString(sha1.digest),
        QStringLiteral("a694dbe6404f6041f67655ab058444a6dfeb1b41"));
}

void TestLargeFiles::memory_stays_constant()
{
    QTemporaryDir folder;
    const QByteArray small = sparse_file(folder.filePath("small"), 1 << 20);
    const QByteArray large = sparse_file(folder.filePath("large"), 8 * GIB);
    QVERIFY(hash_file_chunks(small.toStdString(), "sha256"));
    const long after_small = peak_resident_kib();
    QVERIFY(hash_file_chunks(large.toStdString(), "sha256"));
    const long after_large = peak_resident_kib();
    qInfo(
        "peak resident memory: %ld KiB after 1 MiB, %ld KiB after 8 GiB", after_small, after_large);
    QVERIFY(after_large - after_small < 2048);
}

// Another program appends to the file throughout the seconds that reading it takes: "Kivo file"
// shows no digest and says why on one line.
void TestLargeFiles::file_growing_while_read()
{
    QTemporaryDir folder;
    const QString path = QFile::decodeName(sparse_file(folder.filePath("growing"), 2 * GIB));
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
    QCOMPARE(display.info, QStringLiteral("earlier info"));
    QCOMPARE(written,
        "kivo: cannot digest '" + path.toUtf8() + "': The file changed while it was read\n");
}

QTEST_GUILESS_MAIN(TestLargeFiles)
#include "test_large_files.moc"
