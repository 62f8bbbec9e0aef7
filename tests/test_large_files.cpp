// SPDX-License-Identifier: MIT
// Files past 4 GiB and constant memory, on sparse files. Slow (tens of seconds), so these run
// only with `ctest --preset large`.
#include "digest/digest.h"

#include <QFile>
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
    const QByteArray name = QFile::encodeName(path);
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
};

void TestLargeFiles::past_four_gib()
{
    QTemporaryDir folder;
    // "kivo" straddles the 2^32 boundary; the reference digests are from coreutils.
    const QByteArray name = sparse_file(folder.filePath("big"), 4 * GIB + 3, 4 * GIB - 2);
    const FileDigest sha1 = hash_file_chunks(name.toStdString(), "sha1");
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

QTEST_GUILESS_MAIN(TestLargeFiles)
#include "test_large_files.moc"
