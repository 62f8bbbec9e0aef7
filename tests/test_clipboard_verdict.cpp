// SPDX-License-Identifier: MIT
// The window compares each digest it shows with the clipboard's text: the verdict shows in
// words, where the copy notice shows, until the next command, copy or change of the clipboard;
// a screen reader is told the same. The clipboard here is Qt's own, in the process.
#include "window/application.h"
#include "window/fonts.h"
#include "window/main_window.h"
#include "window_helpers.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <initializer_list>
#include <utility>

namespace {

// sha256sum and md5sum of "abc".
const QString ABC_SHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const QString ABC_MD5 = "900150983cd24fb0d6963f7d28e17f72";

QLabel* verdict_of(const MainWindow& root) { return control<QLabel>(root, "verdictlabel"); }

QString result_box_description(const MainWindow& root)
{
    return control<QPlainTextEdit>(root, "hashedresultbox")->accessibleDescription();
}

// "abc" digested with sha256 by "Kivo text".
void digest_abc(const MainWindow& root)
{
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    control<QPushButton>(root, "btn")->click();
}

void put_on_clipboard(const QString& text, bool secret = false)
{
    auto* data = new QMimeData;
    data->setText(text);
    if (secret)
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

class TestClipboardVerdict : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void verdict_data();
    void verdict();
    void verdict_follows_the_clipboard();
    void verdict_stays_until_the_next_command();
    void own_copy_gives_no_verdict();
    void verdicts_fit_their_place_data();
    void verdicts_fit_their_place();
    void many_algorithms_are_counted();
};

void TestClipboardVerdict::initTestCase() { configure_application(); }

void TestClipboardVerdict::verdict_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("told");
    const QString match = QStringLiteral("The digest matches the one on the clipboard");
    QTest::newRow("the same digest")
        << ABC_SHA256 << false << "\u2714 Matches the clipboard" << match;
    QTest::newRow("the same digest in capitals, grouped")
        << "BA7816BF 8F01CFEA 414140DE 5DAE2223 B00361A3 96177A9C B410FF61 F20015AD" << false
        << "\u2714 Matches the clipboard" << match;
    QTest::newRow("another digest of the length")
        << QString(ABC_SHA256).replace(0, 1, "c") << false << "\u2718 Differs from the clipboard"
        << "The digest differs from the one on the clipboard";
    QTest::newRow("the md5 of the text")
        << ABC_MD5 << false << "\u26A0 Clipboard: md5"
        << "The clipboard holds a digest of md5, another algorithm";
    QTest::newRow("no digest") << "Hello, Kivo" << false << QString() << QString();
    QTest::newRow("the same digest, marked secret") << ABC_SHA256 << true << QString() << QString();
}

void TestClipboardVerdict::verdict()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, secret);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    MainWindow root;
    QVERIFY(show_exposed(root));
    const QString description = result_box_description(root);
    put_on_clipboard(clipboard, secret);
    digest_abc(root);
    if (shown.isEmpty()) {
        // The answer comes from the event loop; none shows after it either.
        QTest::qWait(50);
        QVERIFY(verdict_of(root)->isHidden());
        QCOMPARE(result_box_description(root), description);
        return;
    }
    QTRY_VERIFY(verdict_of(root)->isVisible());
    QCOMPARE(verdict_of(root)->text(), shown);
    QCOMPARE(verdict_of(root)->accessibleName(), told);
    QCOMPARE(result_box_description(root), description + ". " + told);
}

// A change of the clipboard while a digest is shown gives its own verdict.
void TestClipboardVerdict::verdict_follows_the_clipboard()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    put_on_clipboard(ABC_SHA256);
    digest_abc(root);
    QTRY_COMPARE(verdict_of(root)->text(), QStringLiteral("\u2714 Matches the clipboard"));
    put_on_clipboard(ABC_MD5);
    QTRY_COMPARE(verdict_of(root)->text(), QStringLiteral("\u26A0 Clipboard: md5"));
    put_on_clipboard(QStringLiteral("no digest"));
    QTRY_VERIFY(verdict_of(root)->isHidden());
}

// "?" shows no digest: the verdict goes, and a clipboard change brings none back.
void TestClipboardVerdict::verdict_stays_until_the_next_command()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    put_on_clipboard(ABC_SHA256);
    digest_abc(root);
    QTRY_VERIFY(verdict_of(root)->isVisible());
    QTest::qWait(50);
    QVERIFY(verdict_of(root)->isVisible());
    control<QPushButton>(root, "other_button")->click();
    QVERIFY(verdict_of(root)->isHidden());
    put_on_clipboard(ABC_SHA256);
    QTest::qWait(50);
    QVERIFY(verdict_of(root)->isHidden());
}

// The press on the result box copies the digest and says so, as always; the copy itself is no
// verdict.
void TestClipboardVerdict::own_copy_gives_no_verdict()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    put_on_clipboard(ABC_SHA256);
    digest_abc(root);
    QTRY_VERIFY(verdict_of(root)->isVisible());
    click(control(root, "hashedresultbox"));
    QVERIFY(control<QLabel>(root, "copiedlabel")->isVisible());
    QTest::qWait(50);
    QVERIFY(verdict_of(root)->isHidden());
    QCOMPARE(QGuiApplication::clipboard()->text(), ABC_SHA256 + '\n');

    // A clipboard manager offers the copy again as its own, perhaps without the line feed.
    put_on_clipboard(ABC_SHA256);
    QTest::qWait(50);
    QVERIFY(verdict_of(root)->isHidden());
    digest_abc(root);
    QTest::qWait(50);
    QVERIFY(verdict_of(root)->isHidden());
}

void TestClipboardVerdict::verdicts_fit_their_place_data()
{
    QTest::addColumn<int>("pixels");
    for (const int pixels : { 8, 11, 13, 16, 20, 28 })
        QTest::addRow("desktop font of %d px", pixels) << pixels;
}

// The longest verdict, which names three algorithms, shows whole between the drop-down box and
// "Kivo file" at each font the window may take from the desktop.
void TestClipboardVerdict::verdicts_fit_their_place()
{
    QFETCH(int, pixels);
    QFont desktop = QApplication::font();
    desktop.setPixelSize(pixels);
    const QFont before = QApplication::font();
    QApplication::setFont(layout_font(desktop));
    {
        MainWindow root;
        QVERIFY(show_exposed(root));
        // sha512sum of "abc" (FIPS 180-2, appendix C.1) while sha256 is chosen.
        put_on_clipboard("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
        digest_abc(root);
        QTRY_VERIFY(verdict_of(root)->isVisible());
        QLabel* label = verdict_of(root);
        QVERIFY2(label->text().contains(QStringLiteral("blake2b/sha3_512/sha512")),
            qPrintable(label->text()));
        QVERIFY(
            label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        // No smaller than the window's other text.
        QCOMPARE(QFontInfo(label->font()).pixelSize(), QFontInfo(root.font()).pixelSize());
        const QRect place = label->geometry();
        QVERIFY(place.left() > control(root, "combo")->geometry().right());
        QVERIFY(place.right() < control(root, "btnhashfile")->geometry().left());
    }
    QApplication::setFont(before);
}

// A clipboard naming every other algorithm: the notice says how many at the window's font, the
// screen reader and the tooltip hear which.
void TestClipboardVerdict::many_algorithms_are_counted()
{
    QString bsd_lines;
    // FIPS 180-4, FIPS 202, RFC 1321 and RFC 7693: digests of "abc" by the other eleven.
    for (const auto& [tag, digest] : std::initializer_list<std::pair<const char*, const char*>> {
             { "MD5", "900150983cd24fb0d6963f7d28e17f72" },
             { "SHA1", "a9993e364706816aba3e25717850c26c9cd0d89d" },
             { "SHA224", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7" },
             { "SHA384",
                 "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072b"
                 "a1e7cc2358baeca134c825a7" },
             { "SHA512",
                 "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a"
                 "274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f" },
             { "SHA3-224", "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf" },
             { "SHA3-256", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532" },
             { "SHA3-384",
                 "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88c"
                 "ea927ac7f539f1edf228376d25" },
             { "SHA3-512",
                 "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e10e116"
                 "e9192af3c91a7ec57647e3934057340b4cf408d5a56592f8274eec53f0" },
             { "BLAKE2b",
                 "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5"
                 "392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923" },
             { "BLAKE2s", "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982" } })
        bsd_lines += QStringLiteral("%1 (abc.txt) = %2\n").arg(tag, digest);
    MainWindow root;
    QVERIFY(show_exposed(root));
    put_on_clipboard(bsd_lines);
    digest_abc(root);
    QTRY_VERIFY(verdict_of(root)->isVisible());
    QLabel* label = verdict_of(root);
    QVERIFY2(
        label->text().endsWith(QStringLiteral("11 other algorithms")), qPrintable(label->text()));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    QCOMPARE(QFontInfo(label->font()).pixelSize(), QFontInfo(root.font()).pixelSize());
    const QString told = QStringLiteral(
        "The clipboard holds a digest of blake2b, blake2s, md5, sha1, sha224, sha384, sha3_224, "
        "sha3_256, sha3_384, sha3_512 or sha512, another algorithm");
    QCOMPARE(label->accessibleName(), told);
    QCOMPARE(label->toolTip(), told);
}

QTEST_MAIN(TestClipboardVerdict)
#include "test_clipboard_verdict.moc"
