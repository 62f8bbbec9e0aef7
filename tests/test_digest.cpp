// SPDX-License-Identifier: MIT
// The digest engine: the algorithm table, text digests and streamed file digests.
#include "digest/algorithms.h"
#include "digest/digest.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::error_condition)

namespace {

// The table's algorithm of that name; every name the tests digest with is in the table.
const Algorithm& named(const QString& name)
{
    // find_algorithm gives a null pointer for a name outside the table; qFatal ends the whole run
    // here, so a misspelt name in a test stops at once instead of being dereferenced.
    const Algorithm* algorithm = find_algorithm(name.toStdString());
    if (!algorithm)
        qFatal("no algorithm named %s", qPrintable(name));
    return *algorithm;
}

QString text_of(const DigestResult& result)
{
    // A failed result maps to the word "failed". It holds letters no hex digest uses, so it never
    // equals an expected digest, and descriptors_are_released compares against it directly.
    return result ? QString::fromStdString(result.digest) : QStringLiteral("failed");
}

QString text_digest(const QByteArray& message, const QString& algorithm)
{
    // toStdString keeps every byte of the array, including zero bytes, which pattern produces.
    return text_of(hash_it(message.toStdString(), named(algorithm)));
}

QString file_digest(const QString& path, const QString& algorithm)
{
    // encodeName turns the path into the file system's local 8-bit encoding before it reaches the
    // engine as a std::string.
    return text_of(hash_file_chunks(QFile::encodeName(path).toStdString(), named(algorithm)));
}

// Byte i is (7 i + 3) mod 256, as in data/make_digests.
QByteArray pattern(qsizetype size)
{
    // Left uninitialized because the loop below writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((7 * i + 3) % 256);
    return bytes;
}

// Sizes follow the algorithm's block_bytes. For an algorithm with 64-byte blocks, "block_plus_one"
// is 65 bytes and "two_blocks" is 128 bytes.
QByteArray fixture_input(const QString& input, std::size_t block)
{
    if (input == "empty")
        return {};
    if (input == "text") {
        QFile text(KIVO_TEST_DATA "/text.txt");
        // If text.txt cannot be opened, the row gets no bytes, and its digest comparison fails
        // rather than the test crashing.
        return text.open(QIODevice::ReadOnly) ? text.readAll() : QByteArray();
    }
    const auto block_size = static_cast<qsizetype>(block);
    if (input == "block")
        return pattern(block_size);
    if (input == "two_blocks")
        return pattern(2 * block_size);
    if (input == "block_plus_one")
        return pattern(block_size + 1);
    // The only size that does not follow the algorithm: 2 × 262144 + 1 = 524289 bytes for every
    // row that names it.
    if (input == "buffers_plus_one")
        return pattern(2 * 262144 + 1);
    // qFatal does not return, so an unknown name in digests.txt ends the run.
    qFatal("no fixture input named %s", qPrintable(input));
}

// Only differences of this count are compared, so any constant extra entries in the listing cancel
// out.
int open_descriptors() { return static_cast<int>(QDir("/proc/self/fd").count()); }

} // namespace

// Each slot with a _data partner runs once per row added there, with the columns read back by
// QFETCH.
class TestDigest : public QObject {
    Q_OBJECT

private slots:
    void sorted_names();
    void validation_data();
    void validation();
    void known_answers_data();
    void known_answers();
    void independent_fixture_data();
    void independent_fixture();
    void output_is_lowercase_hex_of_full_length();
    void digest_sizes_as_openssl_yields();
    void unreadable_files_data();
    void unreadable_files();
    void no_read_permission();
    void read_failing_part_way();
    void file_changed_while_read_data();
    void file_changed_while_read();
    void stopped_part_way_data();
    void stopped_part_way();
    void descriptors_are_released();
};

void TestDigest::sorted_names()
{
    QStringList names;
    // A string_view need not end in a zero byte, so its length is passed explicitly.
    for (const std::string_view name : algos_available())
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    // Character-code order: '8' sorts before '_', and "sha512" after "sha3_512".
    QCOMPARE(names,
        QStringList({ "blake2b", "blake2s", "md5", "sha1", "sha224", "sha256", "sha384", "sha3_224",
            "sha3_256", "sha3_384", "sha3_512", "sha512" }));
}

void TestDigest::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("lowercase name") << "sha256" << true;
    QTest::newRow("name with underscore") << "sha3_512" << true;
    QTest::newRow("capitals") << "SHA256" << false;
    QTest::newRow("hyphen") << "sha-256" << false;
    QTest::newRow("trailing space") << "sha256 " << false;
    QTest::newRow("leading space") << " md5" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("OpenSSL's own name") << "SHA3-256" << false;
}

void TestDigest::validation()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // Lookup is an exact match on the table's names: case, hyphens and surrounding spaces all make
    // it fail.
    QCOMPARE(find_algorithm(name.toStdString()) != nullptr, valid);
}

void TestDigest::known_answers_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");

    // 56 characters, that is 448 bits. With a 64-byte block, padding adds at least 1 + 8 bytes, so
    // 56 + 9 = 65 spills into a second block. The 896-bit string is 112 characters: 112 + 1 + 16 =
    // 129 spills past a 128-byte block the same way.
    const QByteArray two_blocks_448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const QByteArray two_blocks_896 = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmn"
                                      "hijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

    // RFC 1321, appendix A.5
    QTest::newRow("md5 empty") << "md5" << QByteArray() << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("md5 abc") << "md5" << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("md5 message digest")
        << "md5" << QByteArray("message digest") << "f96b697d7cb7938d525a2f31aaf161d0";

    // FIPS 180-4 examples (NIST CSRC "Examples with Intermediate Values")
    QTest::newRow("sha1 abc") << "sha1" << QByteArray("abc")
                              << "a9993e364706816aba3e25717850c26c9cd0d89d";
    QTest::newRow("sha1 448 bits")
        << "sha1" << two_blocks_448 << "84983e441c3bd26ebaae4aa1f95129e5e54670f1";
    QTest::newRow("sha224 abc") << "sha224" << QByteArray("abc")
                                << "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7";
    QTest::newRow("sha224 448 bits")
        << "sha224" << two_blocks_448 << "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525";
    QTest::newRow("sha256 abc")
        << "sha256" << QByteArray("abc")
        << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QTest::newRow("sha256 448 bits")
        << "sha256" << two_blocks_448
        << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    QTest::newRow("sha384 abc") << "sha384" << QByteArray("abc")
                                << "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5b"
                                   "ed8086072ba1e7cc2358baeca134c825a7";
    QTest::newRow("sha384 896 bits")
        << "sha384" << two_blocks_896
        << "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9"
           "fa91746039";
    QTest::newRow("sha512 abc") << "sha512" << QByteArray("abc")
                                << "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d3"
                                   "9a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54c"
                                   "a49f";
    QTest::newRow("sha512 896 bits")
        << "sha512" << two_blocks_896
        << "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99"
           "dec4b5433ac7d329eeb6dd26545e96e55b874be909";

    // FIPS 202 examples (NIST CSRC "SHA-3 Examples")
    QTest::newRow("sha3_224 empty")
        << "sha3_224" << QByteArray() << "6b4e03423667dbb73b6e15454f0eb1abd4597f9a1b078e3f5b5a6bc7";
    QTest::newRow("sha3_256 empty")
        << "sha3_256" << QByteArray()
        << "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a";
    QTest::newRow("sha3_384 empty")
        << "sha3_384" << QByteArray()
        << "0c63a75b845e4f7d01107d852e4c2485c51a50aaaa94fc61995e71bbee983a2ac3713831264adb47fb6bd1"
           "e058d5f004";
    QTest::newRow("sha3_512 empty")
        << "sha3_512" << QByteArray()
        << "a69f73cca23a9ac5c8b567dc185a756e97c982164fe25859e0d1dcc1475c80a615b2123af1f5f94c11e3e9"
           "402c3ac558f500199d95b6d3e301758586281dcd26";
    QTest::newRow("sha3_224 abc") << "sha3_224" << QByteArray("abc")
                                  << "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf";
    QTest::newRow("sha3_256 abc")
        << "sha3_256" << QByteArray("abc")
        << "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532";
    QTest::newRow("sha3_384 abc")
        << "sha3_384" << QByteArray("abc")
        << "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1ed"
           "f228376d25";
    QTest::newRow("sha3_512 abc")
        << "sha3_512" << QByteArray("abc")
        << "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116e9192af3c91a7ec5"
           "7647e3934057340b4cf408d5a56592f8274eec53f0";

    // RFC 7693, appendices A and B
    QTest::newRow("blake2b abc")
        << "blake2b" << QByteArray("abc")
        << "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5"
           "de4533cc9518d38aa8dbf1925ab92386edd4009923";
    QTest::newRow("blake2s abc")
        << "blake2s" << QByteArray("abc")
        << "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982";
}

void TestDigest::known_answers()
{
    QFETCH(QString, algorithm);
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    // The in-memory path only; file reads are checked against the fixture in independent_fixture.
    QCOMPARE(text_digest(message, algorithm), expected);
}

void TestDigest::independent_fixture_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");

    QFile fixture(KIVO_TEST_DATA "/digests.txt");
    QVERIFY(fixture.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!fixture.atEnd()) {
        // Each line is "algorithm input digest" separated by single spaces; trimmed drops the line
        // end before the split.
        const QStringList fields = QString::fromLatin1(fixture.readLine()).trimmed().split(' ');
        // A failed check returns from the data function, so rows after a malformed line are not
        // added.
        QCOMPARE(fields.size(), 3);
        const Algorithm* algorithm = find_algorithm(fields[0].toStdString());
        QVERIFY(algorithm);
        // The row is named, for example, "sha256 block". The input is built from that algorithm's
        // own block size, so every algorithm is tested at its own boundary.
        QTest::addRow("%s %s", qPrintable(fields[0]), qPrintable(fields[1]))
            << fields[0] << fixture_input(fields[1], algorithm->block_bytes) << fields[2];
    }
}

// Made by coreutils and RHash; the file sizes sit on and around block and buffer boundaries.
void TestDigest::independent_fixture()
{
    QFETCH(QString, algorithm);
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);

    // The same bytes are digested twice, in memory and through a file, and both must equal the
    // fixture's digest.
    QCOMPARE(text_digest(message, algorithm), expected);

    QTemporaryDir folder;
    QFile file(folder.filePath("input"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The check makes sure the whole message was written before the file is closed and read back.
    QCOMPARE(file.write(message), message.size());
    file.close();
    QCOMPARE(file_digest(file.fileName(), algorithm), expected);
}

void TestDigest::output_is_lowercase_hex_of_full_length()
{
    // Two hex digits per digest byte, for example 32 bytes for sha256 giving 64 digits.
    const QHash<QString, int> hex_digits { { "blake2b", 128 }, { "blake2s", 64 }, { "md5", 32 },
        { "sha1", 40 }, { "sha224", 56 }, { "sha256", 64 }, { "sha384", 96 }, { "sha3_224", 56 },
        { "sha3_256", 64 }, { "sha3_384", 96 }, { "sha3_512", 128 }, { "sha512", 128 } };
    const QRegularExpression lowercase_hex("^[0-9a-f]+$");
    // value() gives 0 for a name missing from this hash, so a table entry added without a count
    // here fails the length check.
    for (const Algorithm& algorithm : ALGORITHMS) {
        const QString name = QString::fromLatin1(algorithm.name.data());
        // Three bytes, two of them above 127, so the input is not plain ASCII.
        const QString digest = text_digest("\xc3\xa9\n", name);
        QVERIFY2(lowercase_hex.match(digest).hasMatch(), qPrintable(digest));
        QCOMPARE(digest.size(), hex_digits.value(name));
    }
}

// The table's sizes, which the clipboard comparison reads, against what OpenSSL yields.
void TestDigest::digest_sizes_as_openssl_yields()
{
    for (const Algorithm& algorithm : ALGORITHMS) {
        // Even an empty message yields a full-length digest; a failed one has an empty digest, and
        // the message names openssl_name.
        const DigestResult result = hash_it("", algorithm);
        QVERIFY2(result, algorithm.openssl_name);
        // Two characters per byte, for example digest_bytes 20 giving 40 hex characters.
        QCOMPARE(result.digest.size(), 2 * algorithm.digest_bytes);
    }
}

void TestDigest::unreadable_files_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::error_condition>("error");
    // The engine's own error and errno values share one column because results are compared as
    // conditions.
    const std::error_condition not_regular
        = std::error_code(DigestError::not_a_regular_file).default_error_condition();
    QTest::newRow("missing file") << "/nonexistent/kivo/file"
                                  << std::make_error_condition(
                                         std::errc::no_such_file_or_directory);
    // "/" opens, but as a directory, so the expected condition is EISDIR.
    QTest::newRow("directory") << "/" << std::make_error_condition(std::errc::is_a_directory);
    // A read of it would never end, so the row expects a refusal as not a regular file rather than
    // an endless read.
    QTest::newRow("endless character device") << "/dev/zero" << not_regular;
    QTest::newRow("random character device") << "/dev/urandom" << not_regular;
    // The kernel answers EIO for unmapped memory: a read that fails on a regular file.
    QTest::newRow("failing read") << "/proc/self/mem"
                                  << std::make_error_condition(std::errc::io_error);
}

void TestDigest::unreadable_files()
{
    QFETCH(QString, path);
    QFETCH(std::error_condition, error);
    // These paths are ASCII, so toStdString needs no encodeName.
    const DigestResult result = hash_file_chunks(path.toStdString(), named("sha256"));
    QVERIFY(!result);
    // A failure carries no partial digest.
    QVERIFY(result.digest.empty());
    QVERIFY2(result.error == error, result.error.message().c_str());
}

void TestDigest::no_read_permission()
{
    // Root passes permission checks, so the open would succeed and the test would prove nothing.
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    QTemporaryDir folder;
    QFile file(folder.filePath("secret"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Write for the owner only, with no read bit, so opening for reading is refused.
    QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
    // The raw value is compared, so the error must carry the errno value itself.
    QCOMPARE(hash_file_chunks(QFile::encodeName(file.fileName()).toStdString(), named("md5"))
                 .error.value(),
        EACCES);
}

// The first read stops at the end of a mapped page; the next meets the unmapped one.
void TestDigest::read_failing_part_way()
{
    // Two pages are mapped and the second is unmapped, leaving readable memory that ends exactly
    // at a page boundary.
    const long page = ::sysconf(_SC_PAGESIZE);
    auto* pages = static_cast<char*>(
        ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    QVERIFY(pages != MAP_FAILED);
    QCOMPARE(::munmap(pages + page, page), 0);

    const int memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    QVERIFY(memory >= 0);
    // In /proc/self/mem the file offset is the virtual address, so this seeks to the start of the
    // mapped page.
    QCOMPARE(
        ::lseek(memory, reinterpret_cast<off_t>(pages), SEEK_SET), reinterpret_cast<off_t>(pages));
    // The descriptor is closed and the page unmapped before any check, so a failing check cannot
    // leak them.
    const DigestResult result = hash_descriptor(memory, named("sha512"));
    ::close(memory);
    ::munmap(pages, page);
    QVERIFY(!result);
    // EIO from the second read must surface as the error rather than as a digest of one page.
    QCOMPARE(result.error.value(), EIO);
    QVERIFY(result.digest.empty());
}

void TestDigest::file_changed_while_read_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    QTest::newRow("left alone") << "none" << false;
    QTest::newRow("appended to") << "append" << true;
    QTest::newRow("truncated") << "truncate" << true;
    QTest::newRow("rewritten in place, same size") << "rewrite" << true;
    QTest::newRow("modification time set back") << "touch" << true;
}

// The file is changed once, after the first of several reads.
void TestDigest::file_changed_while_read()
{
    QFETCH(QString, change);
    QFETCH(bool, changed);
    QTemporaryDir folder;
    const QByteArray name = QFile::encodeName(folder.filePath("changing"));
    // 1 << 20 = 1048576 bytes, enough for several reads.
    const QByteArray bytes = pattern(1 << 20);
    // The descriptor stays open so the callback can change the file while the engine reads it.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    // Times well in the past: a rewrite within the clock tick of its creation still moves them.
    const timespec past[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    // Sets both the access and the modification time to 1000000000 seconds.
    QCOMPARE(::futimens(fd, past), 0);

    int changes = 0;
    const DigestResult result
        = hash_file_chunks(name.toStdString(), named("sha256"), [&](std::uint64_t bytes_read) {
              // Acts on the first call only, and only while bytes remain. changes counts every
              // call, so a value above 1 later shows another read followed the change.
              if (changes++ > 0 || bytes_read >= std::uint64_t(bytes.size()))
                  return;
              bool done = true;
              if (change == "append") {
                  // Writes 4 bytes at the old end, growing the file to 1048580 bytes.
                  done = ::pwrite(fd, "more", 4, bytes.size()) == 4;
              } else if (change == "truncate") {
                  // Cuts the file to 524288 bytes, below what is still to be read.
                  done = ::ftruncate(fd, bytes.size() / 2) == 0;
              } else if (change == "rewrite") {
                  // Overwrites the last 4 bytes in place, so the size stays 1048576.
                  done = ::pwrite(fd, "kivo", 4, bytes.size() - 4) == 4;
              } else if (change == "touch") {
                  // The content stays the same and only the times move back one second, which must
                  // still count as a change.
                  const timespec earlier[2] = { { 999999999, 0 }, { 999999999, 0 } };
                  done = ::futimens(fd, earlier) == 0;
              }
              if (!done)
                  qFatal("cannot change the file: %s", std::strerror(errno));
          });
    ::close(fd);
    QVERIFY(changes > 1); // the change came before the last read
    if (changed) {
        QVERIFY(!result);
        // The error code is compared exactly, not as a condition.
        QCOMPARE(result.error, std::error_code(DigestError::changed_while_read));
        QVERIFY(result.digest.empty());
    } else {
        QVERIFY(result);
        // With no change, the streamed digest must equal the in-memory one.
        QCOMPARE(text_of(result), text_digest(bytes, "sha256"));
    }
}

void TestDigest::stopped_part_way_data()
{
    QTest::addColumn<int>("stop_after");
    QTest::addColumn<bool>("stopped");
    // A stop after the read that brings the last bytes still stops: the digest is not yet made.
    QTest::newRow("after the first read") << 1 << true;
    QTest::newRow("after the last read") << 4 << true;
    // ++reads starts at 1, so with 0 the stop is never requested.
    QTest::newRow("never asked") << 0 << false;
}

// A 1 MiB file, read in four pieces; the stop is asked for in the callback after one of them.
void TestDigest::stopped_part_way()
{
    QFETCH(int, stop_after);
    QFETCH(bool, stopped);
    QTemporaryDir folder;
    const QByteArray bytes = pattern(1 << 20);
    const QString path = folder.filePath("pattern");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    // The callback asks the source to stop, and the engine receives its token, so the request
    // reaches the engine between reads.
    std::stop_source stop;
    int reads = 0;
    const int before = open_descriptors();
    const DigestResult result = hash_file_chunks(
        QFile::encodeName(path).toStdString(), named("sha256"),
        [&](std::uint64_t) {
            if (++reads == stop_after)
                stop.request_stop();
        },
        stop.get_token());
    // The descriptor count is the same whether the digest stopped or finished.
    QCOMPARE(open_descriptors(), before);
    if (stopped) {
        // reads equals stop_after, so no read followed the stop request.
        QCOMPARE(reads, stop_after);
        QCOMPARE(result.error, std::error_code(DigestError::stopped));
        QVERIFY(result.digest.empty());
    } else {
        QCOMPARE(text_of(result), text_digest(bytes, "sha256"));
    }
}

void TestDigest::descriptors_are_released()
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socket_path = folder.filePath("socket");
    // Bound but never listening: a socket file now exists at socket_path.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // qstrncpy truncates to the buffer's size and always ends the copy with a zero byte.
    qstrncpy(address.sun_path, QFile::encodeName(socket_path).constData(), sizeof address.sun_path);
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QFile regular(folder.filePath("regular"));
    QVERIFY(regular.open(QIODevice::WriteOnly));
    regular.write("kivo");
    regular.close();

    const int before = open_descriptors();
    // 250 rounds make a leak of one descriptor per failing path show as a difference of at least
    // 250.
    for (int i = 0; i < 250; ++i) {
        // A FIFO without a writer and a socket fail at once instead of blocking.
        QCOMPARE(file_digest(fifo, "sha1"), QStringLiteral("failed"));
        QCOMPARE(file_digest(socket_path, "sha1"), QStringLiteral("failed"));
        QCOMPARE(file_digest("/", "sha1"), QStringLiteral("failed"));
        // The file holds the same four bytes as the text, so both digests must agree.
        QCOMPARE(file_digest(regular.fileName(), "md5"), text_digest("kivo", "md5"));
    }
    QCOMPARE(open_descriptors(), before);
    ::close(listener);
}

// A core application without a GUI is enough, since this file only digests.
QTEST_GUILESS_MAIN(TestDigest)
#include "test_digest.moc"
