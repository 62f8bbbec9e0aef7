// SPDX-License-Identifier: MIT
// The real program in its own Xvfb server compares the digest it shows with what another
// program holds on the clipboard: the verdict reaches the screen in its colour beside its words,
// Kivo's own copy gives none, also taken over by another program, and an owner that never answers
// leaves the window alive.
#include "files.h"
#include "kivo_on_x11.h"
#include "processes.h"
#include "window_manager_messages.h"
#include "x_server.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// FIPS 180-2, appendix B.1: SHA-256 of "abc".
const QString ABC_SHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The verdict's place, in window coordinates: the gap between the drop-down box and "Kivo file".
const QRect VERDICT { 84, 130, 172, 18 };

enum class Shown { nothing, green, red };

// What the verdict's place shows: text in the match's green, in the mismatch's red, or neither.
Shown verdict_shown()
{
    const QImage screen = screenshot();
    if (screen.isNull())
        return Shown::nothing;
    int green = 0;
    int red = 0;
    for (int y = VERDICT.top(); y <= VERDICT.bottom(); ++y)
        for (int x = VERDICT.left(); x <= VERDICT.right(); ++x) {
            const QRgb pixel = screen.pixel(ORIGIN + QPoint(x, y));
            // #8d8 and #f77 on #333, antialiased; orange (255, 165, 0) is neither.
            green += qGreen(pixel) > 160 && qRed(pixel) < 150 && qBlue(pixel) < 150 ? 1 : 0;
            red += qRed(pixel) > 200 && qGreen(pixel) < 140 && qBlue(pixel) > 80 ? 1 : 0;
        }
    constexpr int GLYPH_PIXELS = 20;
    return green > GLYPH_PIXELS ? Shown::green : red > GLYPH_PIXELS ? Shown::red : Shown::nothing;
}

bool shows(Shown expected)
{
    return QTest::qWaitFor([&] { return verdict_shown() == expected; }, WAIT_MS);
}

// "abc" in the input field, digested with sha256 by "Kivo text".
bool digest_abc() { return enter_text({ "abc" }) && click(ORIGIN + TEXT_BUTTON); }

} // namespace

class TestE2eVerdict : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void verdict_on_screen_data();
    void verdict_on_screen();
    void own_copy_gives_no_verdict();
    void file_on_the_command_line_data();
    void file_on_the_command_line();
    void owner_that_never_answers();

private:
    XServer x_server;
};

void TestE2eVerdict::initTestCase()
{
    const QString missing = missing_tools({ "Xvfb", "xdotool", "xclip", "xwininfo", "import" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(x_server.start(), qPrintable("Xvfb did not start: " + x_server.errors()));
    qputenv("DISPLAY", x_server.display().toLatin1());
}

void TestE2eVerdict::verdict_on_screen_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("shown");
    QTest::newRow("the digest, as sha256sum writes it") << ABC_SHA256 + "  abc.txt\n"
                                                        << int(Shown::green);
    QTest::newRow("another digest") << QString(ABC_SHA256).replace(63, 1, "e") << int(Shown::red);
}

// Held before the digest, and then changed while it is shown: each gives its verdict.
void TestE2eVerdict::verdict_on_screen()
{
    QFETCH(QString, held);
    QFETCH(int, shown);
    const ClipboardOwner owner(held);
    QVERIFY(owner.holds_text());
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    QVERIFY(shows(Shown::nothing));
    QVERIFY(digest_abc());
    QVERIFY2(shows(Shown(shown)), "no verdict in its colour");

    const ClipboardOwner next(QStringLiteral("no digest here"));
    QVERIFY(next.holds_text());
    QVERIFY2(shows(Shown::nothing), "the verdict stayed after the clipboard changed");
}

void TestE2eVerdict::own_copy_gives_no_verdict()
{
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    QVERIFY(digest_abc());
    QCOMPARE(copy_result(), (ABC_SHA256 + '\n').toLatin1());
    QTest::qWait(500);
    QCOMPARE(verdict_shown(), Shown::nothing);

    // A clipboard manager takes the copy over, as Klipper and CopyQ do: still Kivo's own text,
    // also at the next digest.
    const ClipboardOwner manager(ABC_SHA256 + '\n');
    QVERIFY(manager.holds_text());
    QTest::qWait(500);
    QCOMPARE(verdict_shown(), Shown::nothing);
    QVERIFY(click(ORIGIN + TEXT_BUTTON));
    QTest::qWait(500);
    QCOMPARE(verdict_shown(), Shown::nothing);
}

void TestE2eVerdict::file_on_the_command_line_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("digest_tool");
    QTest::addColumn<bool>("as_uri");
    QTest::newRow("kivo FILE") << QStringList {} << QStringList { "sha256sum" } << false;
    QTest::newRow("kivo -a sha512 FILE")
        << QStringList { "-a", "sha512" } << QStringList { "sha512sum" } << false;
    QTest::newRow("kivo --algorithm=blake2b URI, as a desktop may hand it over")
        << QStringList { "--algorithm=blake2b" } << QStringList { "b2sum" } << true;
}

// The verify road: the published digest copied, then Kivo started on the download. The window
// shows the file's digest, which a click copies, and the match's verdict.
void TestE2eVerdict::file_on_the_command_line()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, digest_tool);
    QFETCH(bool, as_uri);
    const QByteArray content = "a download, published with its digest\n";
    const QByteArray digest = reference_digest(digest_tool, content);
    QVERIFY(!digest.isEmpty());
    const QTemporaryDir folder;
    const QString path = write_file(folder.filePath("download image.iso"), content);
    QVERIFY(!path.isEmpty());
    const ClipboardOwner owner(digest + "  download image.iso\n");
    QVERIFY(owner.holds_text());

    KivoOnX11 kivo(
        options << (as_uri ? QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()) : path));
    QVERIFY2(kivo.show_window(), "no window appeared");
    QVERIFY2(shows(Shown::green), "no match shown");
    QCOMPARE(copy_result(), digest + '\n');
}

// An owner that takes the clipboard and then answers nothing: the window keeps answering the
// desktop's pings while it waits, shows no verdict, and takes the next verdict as ever.
void TestE2eVerdict::owner_that_never_answers()
{
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    WindowManagerMessages window_manager_messages;
    QVERIFY2(window_manager_messages.connected(), "no connection to the X server");
    {
        ClipboardOwner hung(ABC_SHA256);
        QVERIFY(hung.holds_text());
        hung.hang();
        QVERIFY(digest_abc());
        for (uint32_t round = 1; round <= 3; ++round)
            QVERIFY2(window_manager_messages.ping(kivo.window, round, PONG_MS),
                qPrintable(QStringLiteral("ping %1 not answered").arg(round)));
        QCOMPARE(verdict_shown(), Shown::nothing);
    }
    const ClipboardOwner owner(ABC_SHA256);
    QVERIFY(owner.holds_text());
    QVERIFY2(shows(Shown::green), "no verdict after the hung owner");
}

QTEST_GUILESS_MAIN(TestE2eVerdict)
#include "test_e2e_verdict.moc"
