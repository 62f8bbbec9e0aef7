// SPDX-License-Identifier: MIT
// The real program in its own Xvfb server, driven as a person would: pointer and keyboard
// through xdotool, the clipboard through xclip, the screen through ImageMagick's import. With
// KIVO_E2E_WINDOW_MANAGER=openbox, openbox manages the server's windows.
#include "drag_source.h"
#include "files.h"
#include "kivo_on_x11.h"
#include "processes.h"
#include "x_server.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>

namespace {

constexpr QRgb ORANGE = qRgb(255, 165, 0);

QString colour_name(QRgb colour) { return QColor(colour).name(); }

} // namespace

class TestE2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void no_display_data();
    void no_display();
    void command_line_without_display_data();
    void command_line_without_display();
    void file_that_cannot_be_digested_data();
    void file_that_cannot_be_digested();
    void window_placement();
    void window_icon();
    void colours_on_screen();
    void typing_reaches_input_field_at_start();
    void text_digests_data();
    void text_digests();
    void name_in_capitals_data();
    void name_in_capitals();
    void file_digest();
    void title_bar_drag_data();
    void title_bar_drag();
    void close_button_ends_program();
    void drop_from_another_program_data();
    void drop_from_another_program();
    void keyboard_alone();

private:
    XServer x_server;
    WindowManager window_manager;
};

void TestE2e::initTestCase()
{
    const QString missing = missing_tools(
        { "Xvfb", "xdotool", "xclip", "xwininfo", "xprop", "import", "b2sum", "sha256sum" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(x_server.start(), qPrintable("Xvfb did not start: " + x_server.errors()));
    qputenv("DISPLAY", x_server.display().toLatin1());
    if (qEnvironmentVariable("KIVO_E2E_WINDOW_MANAGER") == QLatin1String("openbox")) {
        const QString missing_window_manager = missing_tools({ "openbox" });
        QVERIFY2(missing_window_manager.isEmpty(), qPrintable(missing_window_manager));
        QVERIFY2(window_manager.start(),
            qPrintable("openbox did not start: " + window_manager.errors()));
    }
}

void TestE2e::init()
{
    QVERIFY2(x_server.running(), qPrintable("Xvfb has ended: " + x_server.errors()));
}

void TestE2e::no_display_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("message");
    // Display names that nothing serves: a display number without a server, and a socket name
    // missing from the program's own runtime folder.
    QTest::newRow("neither DISPLAY nor WAYLAND_DISPLAY")
        << QStringList {}
        << "kivo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    QTest::newRow("X server not running")
        << QStringList { "DISPLAY=:4093" } << "kivo: cannot open X display \":4093\"";
    QTest::newRow("compositor not running") << QStringList { "WAYLAND_DISPLAY=wayland-none" }
                                            << "kivo: cannot open Wayland display \"wayland-none\"";
    QTest::newRow("neither running")
        << QStringList { "DISPLAY=:4093", "WAYLAND_DISPLAY=wayland-none" }
        << "kivo: cannot open X display \":4093\"; cannot open Wayland display \"wayland-none\"";
    QTest::newRow("QT_QPA_PLATFORM names no plugin")
        << QStringList { "QT_QPA_PLATFORM=nonesuch" } << "kivo: no Qt platform plugin \"nonesuch\"";
    QTest::newRow("QT_QPA_PLATFORM names two, neither installed")
        << QStringList { "QT_QPA_PLATFORM=nonesuch;other" }
        << "kivo: no Qt platform plugin \"nonesuch\"; no Qt platform plugin \"other\"";
    QTest::newRow("QT_QPA_PLATFORM=xcb, X server not running")
        << QStringList { "QT_QPA_PLATFORM=xcb", "DISPLAY=:4093" }
        << "kivo: cannot open X display \":4093\"";
    QTest::newRow("QT_QPA_PLATFORM=xcb, DISPLAY not set")
        << QStringList { "QT_QPA_PLATFORM=xcb" }
        << "kivo: cannot open X display (DISPLAY is not set)";
    QTest::newRow("QT_QPA_PLATFORM=wayland, compositor not running")
        << QStringList { "QT_QPA_PLATFORM=wayland" }
        << "kivo: cannot open Wayland display \"wayland-0\"";
}

void TestE2e::no_display()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, message);
    QVERIFY2(!QFile::exists(QStringLiteral("/tmp/.X11-unix/X4093")), "display :4093 is served");
    KivoProcess kivo(settings);
    QVERIFY(kivo.home.isValid());
    QVERIFY2(kivo.process.waitForFinished(WAIT_MS), "the program did not end");
    const QString error = QString::fromUtf8(kivo.process.readAllStandardError());
    QCOMPARE(kivo.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kivo.process.exitCode(), 1);
    QCOMPARE(error, message + u'\n');
    // Nothing left in its working folder, such as the core file of Qt's abort.
    QCOMPARE(QDir(kivo.home.path()).entryList(QDir::Files), QStringList {});
}

void TestE2e::command_line_without_display_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a pattern
    QTest::addColumn<QString>("error");
    const QString usage
        = "Usage: kivo [OPTION]... [FILE]\nTry 'kivo --help' for more information.\n";
    QTest::newRow("--help") << QStringList { "--help" } << 0
                            << "^Usage: kivo \\[OPTION\\]\\.\\.\\. \\[FILE\\]\n(.*\n)+$"
                            << "";
    QTest::newRow("-h with FILE") << QStringList { "x.iso", "-h" } << 0 << "^Usage: kivo "
                                  << "";
    QTest::newRow("--version") << QStringList { "--version" } << 0 << "^kivo \\d+\\.\\d+\n$"
                               << "";
    QTest::newRow("two FILEs") << QStringList { "a.iso", "b.iso" } << 2 << "^$"
                               << "kivo: extra operand 'b.iso'\n" + usage;
    QTest::newRow("an unknown option") << QStringList { "--verify", "a.iso" } << 2 << "^$"
                                       << "kivo: unrecognized option '--verify'\n" + usage;
    QTest::newRow("an unknown algorithm")
        << QStringList { "-a", "sha2", "a.iso" } << 2 << "^$"
        << "kivo: no algorithm is named 'sha2'; the names are: blake2b, blake2s, md5, sha1, "
           "sha224, sha256, sha384, sha3_224, sha3_256, sha3_384, sha3_512, sha512\n"
            + usage;
}

// Answered before any display is looked for, as GNU programs answer: the program is started
// with none.
void TestE2e::command_line_without_display()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, error);
    KivoProcess kivo({}, arguments);
    QVERIFY2(kivo.process.waitForFinished(WAIT_MS), "the program did not end");
    QCOMPARE(kivo.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kivo.process.exitCode(), status);
    const QString printed = QString::fromUtf8(kivo.process.readAllStandardOutput());
    QVERIFY2(QRegularExpression(out).match(printed).hasMatch(), qPrintable(printed));
    QCOMPARE(QString::fromUtf8(kivo.process.readAllStandardError()), error);
}

void TestE2e::file_that_cannot_be_digested_data()
{
    QTest::addColumn<QString>("name"); // in a folder of the test's own
    QTest::addColumn<QString>("error"); // after the folder
    QTest::newRow("a missing file") << "missing.iso"
                                    << "missing.iso': No such file or directory";
    QTest::newRow("a folder") << "folder"
                              << "folder': Is a directory";
    QTest::newRow("a pipe") << "pipe"
                            << "pipe': Not a regular file";
    // A line feed and a terminal's escape in the name reach no terminal as they are.
    QTest::newRow("a name with control characters")
        << "a\nb\x1b[2Jc.iso"
        << "a\\x0ab\\x1b[2Jc.iso': No such file or directory";
}

// The window opens as it does without FILE; one line on the standard error stream says why.
void TestE2e::file_that_cannot_be_digested()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    const QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    QCOMPARE(::mkfifo(qPrintable(folder.filePath("pipe")), 0600), 0);
    KivoOnX11 kivo({ folder.filePath(name) });
    QVERIFY2(kivo.show_window(), "no window appeared");
    QCOMPARE(QString::fromUtf8(kivo.process.readAllStandardError()),
        "kivo: cannot read '" + folder.path() + "/" + error + "\n");
}

void TestE2e::window_placement()
{
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    QCOMPARE(geometry(kivo.window), QRect(ORIGIN, WINDOW_SIZE));

    // A frameless Qt window asks for no decoration: flags with the decorations bit (2) set, and
    // the decorations field zero.
    const Run hints = run(QStringLiteral("xprop"), { "-id", kivo.window, "_MOTIF_WM_HINTS" });
    const QRegularExpression pattern(QStringLiteral("= (\\w+), (\\w+), (\\w+)"));
    const QRegularExpressionMatch fields = pattern.match(QString::fromLatin1(hints.out));
    bool flags_read = false;
    bool decorations_read = false;
    const uint flags = fields.captured(1).toUInt(&flags_read, 0);
    const uint decorations = fields.captured(3).toUInt(&decorations_read, 0);
    QVERIFY2(flags_read && decorations_read, hints.out.constData());
    QVERIFY2(flags & 2, hints.out.constData());
    QCOMPARE(decorations, 0u);

    // And a window manager draws no frame around it.
    if (window_manager.running()) {
        const Run extents
            = run(QStringLiteral("xprop"), { "-id", kivo.window, "_NET_FRAME_EXTENTS" });
        QVERIFY2(extents.out.endsWith("= 0, 0, 0, 0\n"), extents.out.constData());
    }
}

// Task bars and window lists show the program's own icon, at every size they ask for.
void TestE2e::window_icon()
{
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    const Run icon = run(QStringLiteral("xprop"), { "-id", kivo.window, "_NET_WM_ICON" });
    QStringList sizes;
    const QRegularExpression size(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    for (const QRegularExpressionMatch& match : size.globalMatch(QString::fromLatin1(icon.out)))
        sizes << match.captured(1) + u'x' + match.captured(2);
    QCOMPARE(sizes, QStringList({ "16x16", "32x32", "48x48", "64x64", "128x128" }));
}

void TestE2e::colours_on_screen()
{
    struct Probe {
        const char* what;
        QPoint at;
        QRgb colour;
    };
    const QRgb frame = qRgb(0x88, 0x88, 0x88);
    const QRgb field = qRgb(0x22, 0x22, 0x22);
    const QRgb panel = qRgb(0x33, 0x33, 0x33);
    const Probe probes[] = {
        { "top edge, left end", { 0, 0 }, ORANGE },
        { "top edge, middle", { 200, 0 }, ORANGE },
        { "top edge, right end", { 399, 0 }, ORANGE },
        { "left edge over the title bar", { 0, 10 }, ORANGE },
        { "left edge, middle", { 0, 120 }, ORANGE },
        { "left edge, bottom end", { 0, 239 }, ORANGE },
        { "right edge over the title bar", { 399, 10 }, ORANGE },
        { "right edge, middle", { 399, 120 }, ORANGE },
        { "right edge, bottom end", { 399, 239 }, ORANGE },
        { "bottom edge, middle", { 200, 239 }, ORANGE },
        { "title bar inside the top edge", { 200, 1 }, field },
        { "panel inside the left edge", { 1, 120 }, panel },
        { "panel inside the right edge", { 398, 120 }, panel },
        { "panel inside the bottom edge", { 200, 238 }, panel },
        { "separator, left end", { 1, 23 }, ORANGE },
        { "separator, middle", { 200, 23 }, ORANGE },
        { "separator, right end", { 398, 23 }, ORANGE },
        { "panel below the separator", { 200, 24 }, panel },
        { "frame, top left", { 9, 61 }, frame },
        { "frame, top middle", { 200, 61 }, frame },
        { "frame, top right", { 390, 61 }, frame },
        { "frame, left side", { 9, 90 }, frame },
        { "frame, right side", { 390, 90 }, frame },
        { "panel left of the frame", { 8, 90 }, panel },
        { "panel right of the frame", { 391, 90 }, panel },
        { "input field, top left", { 10, 62 }, field },
        { "input field, middle", { 200, 90 }, field },
        { "input field, right", { 389, 100 }, field },
        { "panel between frame and drop-down", { 200, 125 }, panel },
        { "\"open\", top left", { 330, 34 }, ORANGE },
        { "\"open\", bottom right", { 389, 51 }, ORANGE },
        { "panel left of \"open\"", { 329, 43 }, panel },
        { "panel right of \"open\"", { 390, 43 }, panel },
        { "panel above \"open\"", { 360, 33 }, panel },
        { "panel below \"open\"", { 360, 52 }, panel },
        { "\"Kivo text\", top left", { 330, 130 }, ORANGE },
        { "\"Kivo text\", bottom right", { 389, 147 }, ORANGE },
        { "panel left of \"Kivo text\"", { 329, 139 }, panel },
        { "panel right of \"Kivo text\"", { 390, 139 }, panel },
        { "panel above \"Kivo text\"", { 360, 129 }, panel },
        { "panel below \"Kivo text\"", { 360, 148 }, panel },
        { "\"Kivo file\", top left", { 260, 130 }, ORANGE },
        { "\"Kivo file\", bottom right", { 319, 147 }, ORANGE },
        { "panel left of \"Kivo file\"", { 259, 139 }, panel },
        { "panel right of \"Kivo file\"", { 320, 139 }, panel },
    };

    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    QVERIFY(move_to(AWAY));
    QImage screen;
    // Mapped is not yet painted: wait for the window's edge to reach the screen; the program
    // paints the whole window at once.
    const auto painted = [&] {
        screen = screenshot();
        return !screen.isNull() && screen.pixel(ORIGIN) == ORANGE;
    };
    static_cast<void>(QTest::qWaitFor(painted, WAIT_MS));
    QVERIFY2(!screen.isNull(), "no screenshot");

    QStringList wrong;
    for (const Probe& probe : probes) {
        const QRgb seen = screen.pixel(ORIGIN + probe.at);
        if (seen != probe.colour)
            wrong << QStringLiteral("%1 (%2, %3): %4, expected %5")
                         .arg(probe.what)
                         .arg(probe.at.x())
                         .arg(probe.at.y())
                         .arg(colour_name(seen), colour_name(probe.colour));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TestE2e::typing_reaches_input_field_at_start()
{
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    // Without a window manager the pointer gives the keyboard to the window; a window manager
    // gives it to the new window wherever the pointer is.
    QVERIFY(move_to(window_manager.running() ? AWAY : ORIGIN + PANEL));
    QVERIFY(type("abc"));
    QVERIFY(click(ORIGIN + TEXT_BUTTON));
    // FIPS 180-2, appendix B.1: SHA-256 of "abc".
    QCOMPARE(copy_result(),
        QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"));
}

void TestE2e::text_digests_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("reference");
    // The two ends of the drop-down list, each with an independent tool for the same digest.
    // The engine's vectors prove all twelve algorithms and the widget tests the list's order;
    // these prove that a pick in the real window reaches the digest of what was typed or pasted.
    QTest::newRow("blake2b") << 0 << QStringList { "b2sum" };
    QTest::newRow("sha512") << 11 << QStringList { "sha512sum" };
}

void TestE2e::text_digests()
{
    QFETCH(int, row);
    QFETCH(QStringList, reference);
    struct Entered {
        const char* what;
        QStringList lines;
        // xdotool types a character outside the keyboard map by remapping a spare key for it,
        // and the program now and then reads the key with the old map; such text is pasted.
        bool pasted;
    };
    const Entered texts[] = {
        { "ASCII", { "The quick brown fox jumps over the lazy dog" }, false },
        { "non-ASCII", { QStringLiteral("héllo wörld ✓") }, true },
        { "two lines", { "first line", "second line" }, false },
    };

    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    // The pick puts the keyboard back into the input field, so the typing below lands there.
    QVERIFY2(choose_algorithm(kivo, row), "the drop-down list did not open and close");
    for (const Entered& text : texts) {
        const QString whole = text.lines.join(u'\n');
        // Lives until the copy below takes the clipboard over.
        std::optional<ClipboardOwner> owner;
        if (text.pasted)
            QVERIFY2(paste_text(owner.emplace(whole)), "the text was not pasted");
        else
            QVERIFY2(enter_text(text.lines), "the text was not typed");
        QVERIFY(click(ORIGIN + TEXT_BUTTON));
        const QByteArray expected = reference_digest(reference, whole.toUtf8());
        QVERIFY2(!expected.isEmpty(), "the reference tool failed");
        const QByteArray copied = copy_result();
        QVERIFY2(copied == expected + '\n',
            qPrintable(
                QStringLiteral("%1: copied '%2', expected '%3\\n'")
                    .arg(text.what, QString::fromUtf8(copied), QString::fromLatin1(expected))));
    }
}

void TestE2e::name_in_capitals_data()
{
    QTest::addColumn<QPoint>("button");
    QTest::newRow("Kivo text") << TEXT_BUTTON;
    QTest::newRow("Kivo file, no file selected") << FILE_BUTTON;
}

void TestE2e::name_in_capitals()
{
    QFETCH(QPoint, button);
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    QVERIFY(click(ORIGIN + COMBO_TEXT));
    QVERIFY(xdo({ "key", "ctrl+a" }));
    QVERIFY(type("SHA256"));
    QVERIFY(click(ORIGIN + button));
    QCOMPARE(copy_result(), QByteArray("There is no spoon\n"));
}

void TestE2e::file_digest()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Not text, and several SHA-256 blocks long with a partial last one.
    QByteArray bytes(100003, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((7 * i + 3) % 256);
    const QString path = folder.filePath(QStringLiteral("sample.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    QVERIFY2(choose_file(kivo, path), "the file was not chosen in the dialog");

    QVERIFY(click(ORIGIN + FILE_BUTTON));
    const QByteArray expected = reference_digest({ "sha256sum" }, bytes);
    QCOMPARE(copy_result(), expected + '\n');
}

void TestE2e::title_bar_drag_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("empty part of the bar")
        << QPoint(200, 10) << QPoint(150, 100) << QPoint(150, 100);
    QTest::newRow("partly off the top-left corner")
        << QPoint(200, 10) << QPoint(-300, -205) << QPoint(-300, -205);
    QTest::newRow("title text") << QPoint(12, 10) << QPoint(150, 100) << QPoint(0, 0);
}

void TestE2e::title_bar_drag()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, travel);
    QFETCH(QPoint, moved);
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");

    const QPoint start = ORIGIN + press;
    QStringList drag { "mousemove", QString::number(start.x()), QString::number(start.y()),
        "mousedown", "1" };
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = start + travel * step / 5;
        drag << "mousemove" << QString::number(at.x()) << QString::number(at.y());
    }
    drag << "mouseup"
         << "1";
    QVERIFY(xdo(drag));

    // The window moves only when the program has handled the motion, which may be well after
    // xdotool has returned: a press at the new place before then would land beside the window.
    const QPoint origin = ORIGIN + moved;
    static_cast<void>(
        QTest::qWaitFor([&] { return geometry(kivo.window).topLeft() == origin; }, WAIT_MS));
    // The program handles events in order: once the press on the result box has copied, it has
    // handled the whole drag.
    QCOMPARE(copy_result(origin), QByteArray(" \n"));
    QCOMPARE(geometry(kivo.window), QRect(origin, WINDOW_SIZE));
}

void TestE2e::close_button_ends_program()
{
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    const std::optional<QPoint> close_button = shown_close_button();
    QVERIFY2(close_button, "no \"x\" in the title bar");
    QVERIFY2(close_button->x() > 380, "the rightmost glyph of the title bar is not at its end");

    QVERIFY(click(ORIGIN + *close_button));
    QVERIFY2(kivo.process.waitForFinished(WAIT_MS), "the program did not end");
    QCOMPARE(kivo.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kivo.process.exitCode(), 0);
}

void TestE2e::drop_from_another_program_data()
{
    QTest::addColumn<QList<QByteArray>>("dragged");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("accepted");
    const QList<QByteArray> one { "sample.bin" };
    QTest::newRow("one file on the panel") << one << PANEL << true;
    QTest::newRow("one file on the input field") << one << INPUT_FIELD << true;
    QTest::newRow("name that is not UTF-8, beside two read alike")
        << QList<QByteArray> { "\xff.bin" } << PANEL << true;
    QTest::newRow("two files") << QList<QByteArray> { "sample.bin", "\xfe.bin" } << PANEL << false;
    QTest::newRow("a folder") << QList<QByteArray> { "folder" } << INPUT_FIELD << false;
}

void TestE2e::drop_from_another_program()
{
    QFETCH(QList<QByteArray>, dragged);
    QFETCH(QPoint, place);
    QFETCH(bool, accepted);
    // Besides a plain name, three that Qt decodes alike as "<U+FFFD>.bin"; each file holds its
    // own name, so a digest tells which was read.
    QTemporaryDir folder;
    RawFiles files;
    for (const char* name : { "sample.bin", "\xff.bin", "\xfe.bin", "\xef\xbf\xbd.bin" })
        QVERIFY(!files.write(folder, name, name).isEmpty());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    QStringList urls;
    for (const QByteArray& name : dragged) {
        const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
        urls << QString::fromLatin1("file://" + path.toPercentEncoding("/"));
    }

    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    DragSource source(urls);
    QVERIFY2(source.show_window(), "the drag source showed no window");
    // The answer is what the pointer shows: the drop cursor, or that it cannot drop.
    QCOMPARE(source.drag_to(ORIGIN + place),
        QStringLiteral("status %1 %2")
            .arg(kivo.window, accepted ? "accepted copy" : "refused none"));
    QVERIFY2(source.release(), "the drag did not end");

    QVERIFY(click(ORIGIN + FILE_BUTTON));
    const QByteArray expected
        = accepted ? reference_digest({ "sha256sum" }, dragged.front()) : QByteArray(" ");
    QCOMPARE(copy_result(), expected + '\n');
    // The input field still holds nothing.
    QVERIFY(click(ORIGIN + TEXT_BUTTON));
    QCOMPARE(copy_result(), reference_digest({ "sha256sum" }, {}) + '\n');
}

// A digest, copied, and the program closed with the keyboard alone: out of the input field with
// Ctrl+Tab, a step up the drop-down list to sha224, Tab on to "Kivo file" and "Kivo text", Space
// on it and on the result box, the copy key there, and Space on "x".
void TestE2e::keyboard_alone()
{
    KivoOnX11 kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    QVERIFY(move_to(window_manager.running() ? AWAY : ORIGIN + PANEL));
    QVERIFY(type("abc"));
    QVERIFY(xdo({ "key", "ctrl+Tab", "Up", "Tab", "Tab", "space", "Tab", "space" }));
    // FIPS 180-4 via coreutils: SHA-224 of "abc".
    const QByteArray expected = reference_digest({ "sha224sum" }, "abc") + '\n';
    QVERIFY2(QTest::qWaitFor([&] { return clipboard() == expected; }, WAIT_MS),
        qPrintable("Space on the result box copied '" + clipboard() + "'"));
    {
        const ClipboardOwner other(QStringLiteral("elsewhere"));
        QVERIFY(other.holds_text());
        QVERIFY(xdo({ "key", "ctrl+c" }));
        QVERIFY2(QTest::qWaitFor([&] { return clipboard() == expected; }, WAIT_MS),
            qPrintable("Ctrl+C on the result box copied '" + clipboard() + "'"));
    }
    // Round to the title bar: "?", then "x".
    QVERIFY(xdo({ "key", "Tab", "Tab", "space" }));
    QVERIFY2(kivo.process.waitForFinished(WAIT_MS), "Space on \"x\" did not end the program");
    QCOMPARE(kivo.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kivo.process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestE2e)
#include "test_e2e.moc"
