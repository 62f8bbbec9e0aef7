// SPDX-License-Identifier: MIT
// What the info line and the path line say: cuts by code point, then line feeds removed.
#include "rules/descriptions.h"
#include "rules/read_progress.h"

#include <QTest>

// Tests of the text helpers: each slot pair feeds table rows to one function and compares the
// whole result.
class TestDescriptions : public QObject {
    Q_OBJECT

private slots:
    void shorten_data();
    void shorten();
    void input_descriptions_data();
    void input_descriptions();
    void file_descriptions_data();
    void file_descriptions();
    void spoken_digests_data();
    void spoken_digests();
    void failure_messages_data();
    void failure_messages();
    void progress_lines_data();
    void progress_lines();
    void stopped_messages();
};

void TestDescriptions::shorten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    // Over the limit, shorten_text keeps limit code points and appends "...", which is not counted
    // against the limit.
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << 38 << "";
    QTest::newRow("exactly at the limit") << QString(38, 'a') << 38 << QString(38, 'a');
    QTest::newRow("one over the limit") << QString(39, 'a') << 38 << QString(38, 'a') + "...";
    // Each é is a single code point here, though two bytes in UTF-8.
    QTest::newRow("accents count once") << QString(38, u'é') << 38 << QString(38, u'é');
    QTest::newRow("cut after an accent") << QString(39, u'é') << 38 << QString(38, u'é') + "...";
    // This character lies outside the Basic Multilingual Plane, so it takes two UTF-16 units; 38
    // of them, 76 units, still fit a limit of 38.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    QTest::newRow("beyond the BMP counts once") << clef.repeated(38) << 38 << clef.repeated(38);
    QTest::newRow("never cuts a surrogate pair")
        << clef.repeated(39) << 38 << clef.repeated(38) + "...";
    // Even a limit of zero appends the ellipsis to a text it had to cut.
    QTest::newRow("limit zero") << "x" << 0 << "...";
}

void TestDescriptions::shorten()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    QCOMPARE(shorten_text(text, limit), expected);
}

void TestDescriptions::input_descriptions_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty input") << "sha256"
                                 << ""
                                 << "sha256 hash for input ''";
    // The prefix "sha256 hash for input '" is 23 code points; 36 characters and the closing quote
    // make 60, the most shown whole.
    QTest::newRow("exactly 60 with the quote")
        << "sha256" << QString(36, 'x') << "sha256 hash for input '" + QString(36, 'x') + "'";
    // The input and its closing quote share 60 - 23 = 37 code points: with 37 characters the quote
    // makes 38, so the quoted part is cut to 37 and the quote falls off.
    QTest::newRow("37 characters lose the quote")
        << "sha256" << QString(37, 'x') << "sha256 hash for input '" + QString(37, 'x') + "...";
    // The prefix of sha3_512 is 25 code points, leaving 35 for the input, so 80 characters become
    // 35 and "...".
    QTest::newRow("long input under sha3_512")
        << "sha3_512" << QString(80, 'y') << "sha3_512 hash for input '" + QString(35, 'y') + "...";
    QTest::newRow("two lines run together") << "md5"
                                            << "one\ntwo"
                                            << "md5 hash for input 'onetwo'";
    // 36 line feeds, "abc" and the quote are 40 code points, cut to the 36 feeds and "a"; removing
    // the feeds afterwards leaves "a...".
    QTest::newRow("line feeds count before they go") << "sha256" << QString(36, '\n') + "abc"
                                                     << "sha256 hash for input 'a...";
    QTest::newRow("tabs and no-break spaces stay")
        << "sha1" << QString::fromUtf8("a\tb\u00a0c")
        << QString::fromUtf8("sha1 hash for input 'a\tb\u00a0c'");
    // Markup is not escaped or interpreted; it stays in the text as typed.
    QTest::newRow("markup stays text") << "md5"
                                       << "<b>&amp;</b>"
                                       << "md5 hash for input '<b>&amp;</b>'";
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    QTest::newRow("code points, not UTF-16 units")
        << "sha256" << clef.repeated(40) << "sha256 hash for input '" + clef.repeated(37) + "...";
}

void TestDescriptions::input_descriptions()
{
    QFETCH(QString, algorithm);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(input_description(algorithm, input), expected);
}

void TestDescriptions::file_descriptions_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short path") << "sha512"
                                << "/tmp/a b"
                                << "sha512 hash for file /tmp/a b";
    // The file prefix "md5 hash for file " is 18 code points and has no quote, leaving 42 for the
    // path: "/home/user/" (11) and 31 characters.
    QTest::newRow("long path") << "md5"
                               << "/home/user/" + QString(60, 'p')
                               << "md5 hash for file /home/user/" + QString(31, 'p') + "...";
    // A path of exactly 42 code points fills the line to 60 and is kept whole.
    QTest::newRow("exactly 60") << "md5"
                                << "/" + QString(41, 'q')
                                << "md5 hash for file /" + QString(41, 'q');
    QTest::newRow("line feed in a name") << "sha1"
                                         << "/tmp/a\nb"
                                         << "sha1 hash for file /tmp/ab";
}

void TestDescriptions::file_descriptions()
{
    QFETCH(QString, algorithm);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(file_description(algorithm, path), expected);
}

void TestDescriptions::spoken_digests_data()
{
    QTest::addColumn<QString>("digest");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("none") << ""
                          << "";
    // Each character is spoken alone, separated by commas; every group of four ends with a period
    // and groups are separated by a space.
    QTest::newRow("one group") << "ba78"
                               << "b, a, 7, 8.";
    QTest::newRow("md5 of nothing")
        << "d41d8cd98f00b204e9800998ecf8427e"
        << "d, 4, 1, d. 8, c, d, 9. 8, f, 0, 0. b, 2, 0, 4. e, 9, 8, 0. 0, 9, 9, 8. e, c, f, 8. "
           "4, 2, 7, e.";
    // A last group shorter than four still ends with its own period.
    QTest::newRow("a short last group") << "abcdef"
                                        << "a, b, c, d. e, f.";
}

void TestDescriptions::spoken_digests()
{
    QFETCH(QString, digest);
    QFETCH(QString, spoken);
    QCOMPARE(spoken_digest(digest), spoken);
}

void TestDescriptions::failure_messages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("library_failed");
    QTest::addColumn<QString>("expected");
    // Reasons as strerror() and the digest engine give them.
    QTest::newRow("the name without its folder, the reason as a clause")
        << "/home/u/noread.txt"
        << "Permission denied" << false << "Cannot read noread.txt: permission denied";
    // "OpenSSL" keeps its capitals, while "Permission" above loses its capital letter; a failure
    // of the digest library reads "Cannot digest" instead of "Cannot read".
    QTest::newRow("a first word in capitals keeps them")
        << "/srv/big.iso"
        << "OpenSSL cannot provide this digest" << true
        << "Cannot digest big.iso: OpenSSL cannot provide this digest";
    // An empty path stands for the typed text, named "the text".
    QTest::newRow("the text")
        << ""
        << "OpenSSL failed while computing the digest" << true
        << "Cannot digest the text: OpenSSL failed while computing the digest";
    // "Cannot read " (12), 21 characters and ": no such file or directory" (27) make exactly 60
    // code points, so nothing is cut.
    QTest::newRow("exactly 60 code points, whole")
        << "/x/" + QString(21, 'n') << "No such file or directory" << false
        << "Cannot read " + QString(21, 'n') + ": no such file or directory";
    // At 61 code points only the file name is cut, to 21 characters and "...", and the reason
    // stays whole.
    QTest::newRow("a long name cut, the reason kept")
        << "/x/" + QString(22, 'n') << "No such file or directory" << false
        << "Cannot read " + QString(21, 'n') + "...: no such file or directory";
    QTest::newRow("a line feed in the name removed")
        << "/x/two\nlines"
        << "Is a directory" << false << "Cannot read twolines: is a directory";
}

void TestDescriptions::failure_messages()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QFETCH(bool, library_failed);
    QFETCH(QString, expected);
    QCOMPARE(library_failed ? digest_failure_message(path, reason)
                            : unreadable_file_message(path, reason),
        expected);
}

using Total = std::optional<std::uint64_t>;

void TestDescriptions::progress_lines_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<quint64>("read");
    QTest::addColumn<Total>("total");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("percent"); // -1: none
    // 8 GiB is 8,589,934,592 bytes, which shows as 8.6 GB: sizes and rates use decimal units with
    // one decimal place.
    constexpr std::uint64_t GiB8 = std::uint64_t { 8 } << 30;
    // Read is 3,178,275,800 bytes, 37.00...% shown as 37; over 19.25 s that is about 165 MB/s, and
    // the 5,411,658,792 bytes left take about 32.8 s, shown as 33 s.
    QTest::newRow("an 8 GiB file, a third read")
        << "/home/u/big.img" << quint64(GiB8 * 37 / 100 + 1) << Total(GiB8) << 19.25
        << QString::fromUtf8("sha3_512 of big.img: 37 % · 3.2 of 8.6 GB · 165 MB/s · 33 s left")
        << 37;
    // With nothing read in no time, no rate or time left is shown.
    QTest::newRow("nothing read yet")
        << "/big.img" << quint64(0) << Total(GiB8) << 0.0
        << QString::fromUtf8("sha3_512 of big.img: 0 % · 0.0 of 8.6 GB") << 0;
    // 100 MB in 50 s is 2.0 MB/s; 2.5 % shows as 2 %, so the percentage is cut down, and 3.9 GB
    // left take 1,950 s, shown as 33 min.
    QTest::newRow("slow stick, minutes left")
        << "/media/usb/d.iso" << quint64(100'000'000) << Total(4'000'000'000) << 50.0
        << QString::fromUtf8("sha3_512 of d.iso: 2 % · 0.1 of 4.0 GB · 2.0 MB/s · 33 min left")
        << 2;
    // 1 MB in 10 s is 100 kB/s; the rest takes 499,990 s, which is 138 h and about 53.2 min, shown
    // as 54 min, so time left is rounded up.
    QTest::newRow("hours left")
        << "/n/x" << quint64(1'000'000) << Total(50'000'000'000) << 10.0
        << QString::fromUtf8("sha3_512 of x: 0 % · 0.0 of 50.0 GB · 100 kB/s · 138 h 54 min left")
        << 0;
    // Without a known size the line shows only the bytes read and the rate, and no percentage
    // comes back.
    QTest::newRow("size unknown, a device")
        << "/dev/sda" << quint64(3'000'000'000) << Total() << 20.0
        << QString::fromUtf8("sha3_512 of sda: 3.0 GB · 150 MB/s") << -1;
    // Having read more than the known size is shown as if the size were unknown.
    QTest::newRow("grown past its size")
        << "/var/log/grows" << quint64(2'000'000) << Total(1'000'000) << 1.0
        << QString::fromUtf8("sha3_512 of grows: 2.0 MB · 2.0 MB/s") << -1;
    // One byte left at 250 MB/s takes a few nanoseconds, still shown as 1 s because time left is
    // rounded up, and 99.9999999 % shows as 99.
    QTest::newRow("all read, the last second")
        << "/f" << quint64(999'999'999) << Total(1'000'000'000) << 4.0
        << QString::fromUtf8("sha3_512 of f: 99 % · 1.0 of 1.0 GB · 250 MB/s · 1 s left") << 99;
    // Only the file name is shortened; everything after it is kept whole, and 1,000 bytes show as
    // 1.0 kB.
    QTest::newRow("long name cut to fit")
        << "/" + QString(80, u'n') << quint64(500) << Total(1000) << 1.0
        << QString::fromUtf8("sha3_512 of ") + QString(9, u'n')
            + QString::fromUtf8("...: 50 % · 0.5 of 1.0 kB · 500 B/s · 1 s left")
        << 50;
}

void TestDescriptions::progress_lines()
{
    QFETCH(QString, path);
    QFETCH(quint64, read);
    QFETCH(Total, total);
    QFETCH(double, seconds);
    QFETCH(QString, expected);
    QFETCH(int, percent);
    const ReadProgress progress { read, total, seconds };
    QCOMPARE(progress_line("sha3_512", path, progress), expected);
    // percent_read gives nothing when the row expects no percentage; -1 stands for that here.
    QCOMPARE(percent_read(progress).value_or(-1), percent);
}

void TestDescriptions::stopped_messages()
{
    QCOMPARE(stopped_message("sha3_512", "/home/u/big.img"),
        QStringLiteral("sha3_512 digest of big.img stopped"));
    // "md5 digest of " (14), 38 characters and " stopped" (8) make 60 code points, so an
    // 80-character name is cut to 38 and "...".
    const QString cut = stopped_message("md5", "/" + QString(80, u'n'));
    QCOMPARE(cut, "md5 digest of " + QString(38, u'n') + "... stopped");
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDescriptions)
#include "test_descriptions.moc"
