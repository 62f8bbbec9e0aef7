// SPDX-License-Identifier: MIT
// The clipboard reader where Qt's clipboard lives in the process (the offscreen platform): the
// same rules as with another program's clipboard, and the answer from the event loop.
#include "desktop/clipboard_reader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <optional>

// Tests of ClipboardReader against Qt's clipboard in the same process: each case fills the
// clipboard, starts a read and waits on the event loop for the callback.
class TestClipboardInProcess : public QObject {
    Q_OBJECT

private slots:
    void contents_data();
    void contents();
    void later_read_drops_the_earlier();
};

void TestClipboardInProcess::contents_data()
{
    QTest::addColumn<QString>("text"); // none when null
    QTest::addColumn<QByteArray>("hint"); // x-kde-passwordManagerHint, none when null
    QTest::addColumn<qulonglong>("limit");
    QTest::addColumn<bool>("read");
    const QString text = QStringLiteral("Grüße: 2cf24dba5fb0a30e26e83b2ac5b9e29e  hello");
    // The text holds non-ASCII letters, so its UTF-8 byte count exceeds its QString length; fits
    // is that byte count, and the next row shows one byte less makes the read fail, so the limit
    // counts bytes and a text of exactly the limit is read.
    const auto fits = static_cast<qulonglong>(text.toUtf8().size());
    QTest::newRow("text") << text << QByteArray() << fits << true;
    QTest::newRow("text a byte over the limit") << text << QByteArray() << fits - 1 << false;
    QTest::newRow("text marked secret") << text << QByteArray("secret") << fits << false;
    QTest::newRow("text with another mark") << text << QByteArray("public") << fits << true;
    QTest::newRow("no text") << QString() << QByteArray() << fits << false;
}

void TestClipboardInProcess::contents()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, hint);
    QFETCH(qulonglong, limit);
    QFETCH(bool, read);
    // QClipboard::setMimeData takes ownership of data, so the test never deletes it.
    auto* data = new QMimeData;
    if (!text.isNull())
        data->setText(text);
    else
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    if (!hint.isNull())
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), hint);
    QGuiApplication::clipboard()->setMimeData(data);

    ClipboardReader reader;
    // The outer optional records whether the callback ran at all; the inner one is what it was
    // given, empty when nothing was read.
    std::optional<std::optional<QByteArray>> answer;
    reader.read(limit, [&](std::optional<QByteArray> bytes) { answer = std::move(bytes); });
    QVERIFY2(!answer, "the answer came inside read()");
    // QTRY_VERIFY spins the event loop until the callback has run or the wait times out.
    QTRY_VERIFY(answer.has_value());
    if (read)
        QCOMPARE(answer->value_or(QByteArray()), text.toUtf8());
    else
        QVERIFY(!answer->has_value());
}

void TestClipboardInProcess::later_read_drops_the_earlier()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("later"));
    ClipboardReader reader;
    int earlier = 0;
    std::optional<std::optional<QByteArray>> later;
    // The first read is never answered: starting a second read on the same reader drops it, so
    // earlier must stay zero.
    reader.read(100, [&](const std::optional<QByteArray>&) { ++earlier; });
    reader.read(100, [&](std::optional<QByteArray> bytes) { later = std::move(bytes); });
    QTRY_VERIFY(later.has_value());
    QCOMPARE(later->value_or(QByteArray()), QByteArray("later"));
    // One more pass of the event loop gives a late answer to the first read the chance to arrive
    // before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(earlier, 0);
}

QTEST_MAIN(TestClipboardInProcess)
#include "test_clipboard_in_process.moc"
