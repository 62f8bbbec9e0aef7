// SPDX-License-Identifier: MIT
// The window compares each digest it shows with the clipboard's text: the verdict shows in
// words, where the copy notice shows, until the next command, copy or change of the clipboard;
// a screen reader is told the same. The clipboard here is Qt's own, in the process.
#include "application.h"
#include "fonts.h"
#include "main_window.h"
#include "window_helpers.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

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
        QCOMPARE(label->text(), QStringLiteral("\u26A0 Clipboard: blake2b/sha3_512/sha512"));
        QVERIFY(
            label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        const QRect place = label->geometry();
        QVERIFY(place.left() > control(root, "combo")->geometry().right());
        QVERIFY(place.right() < control(root, "btnhashfile")->geometry().left());
    }
    QApplication::setFont(before);
}

QTEST_MAIN(TestClipboardVerdict)
#include "test_clipboard_verdict.moc"
