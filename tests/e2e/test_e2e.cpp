// SPDX-License-Identifier: MIT
// The real program in its own Xvfb server, driven as a person would: pointer and keyboard
// through xdotool, the clipboard through xclip, the screen through ImageMagick's import. With
// KIVO_E2E_WINDOW_MANAGER=openbox, openbox manages the server's windows.
#include "processes.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <poll.h>
#include <xcb/xcb.h>

#include "../raw_files.h"

namespace {

constexpr QPoint ORIGIN { 200, 200 };
constexpr QSize WINDOW_SIZE { 400, 240 };

// Window coordinates of what the tests press: the middle of each control.
constexpr QPoint OPEN_BUTTON { 360, 43 };
constexpr QPoint TEXT_BUTTON { 360, 139 };
constexpr QPoint FILE_BUTTON { 290, 139 };
constexpr QPoint COMBO_TEXT { 30, 139 };
constexpr QPoint COMBO_ARROW { 72, 139 };
constexpr QPoint RESULT_BOX { 200, 190 };
// A point of the bare panel. No window manager runs, so the X server gives the keyboard to the
// window under the pointer; the pointer rests here while the test types.
constexpr QPoint PANEL { 200, 125 };
// Off the window, so that no control shows its hover look on a screenshot.
constexpr QPoint AWAY { 1000, 700 };

constexpr QRgb ORANGE = qRgb(255, 165, 0);

bool xdo(const QStringList& arguments)
{
    const Run result = run(QStringLiteral("xdotool"), arguments);
    if (!result.ok)
        qWarning("xdotool %s: %s", qPrintable(arguments.join(u' ')), result.err.constData());
    return result.ok;
}

bool move_to(QPoint screen)
{
    return xdo({ "mousemove", QString::number(screen.x()), QString::number(screen.y()) });
}

bool click(QPoint screen)
{
    return xdo(
        { "mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1" });
}

bool type(const QString& text) { return xdo({ "type", "--delay", "10", "--", text }); }

QByteArray clipboard()
{
    return run(QStringLiteral("xclip"), { "-selection", "clipboard", "-o" }).out;
}

QImage screenshot()
{
    return QImage::fromData(run(QStringLiteral("import"), { "-window", "root", "png:-" }).out);
}

// The window's position and size on the screen, as the X server has it.
QRect geometry(const QString& window)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("xwininfo"), { "-id", window }).out);
    const auto field = [&](const char* name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s*(-?\\d+)").arg(name));
        return pattern.match(info).captured(1).toInt();
    };
    return { field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
        field("Height") };
}

// The first word of a digest tool's output ("<hex>  -" or "<hex>  (stdin)").
QByteArray reference_digest(const QStringList& command, const QByteArray& bytes)
{
    const Run result = run(command.front(), command.mid(1), bytes);
    return result.ok ? result.out.left(result.out.indexOf(' ')) : QByteArray();
}

class Kivo {
public:
    Kivo()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The X server alone: the program chooses its platform itself.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Its own runtime and configuration folders, as a desktop session gives them.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.path());
        start_child(process, QStringLiteral(KIVO_BINARY), {});
    }

    ~Kivo()
    {
        const bool ended_early = !running();
        if (!ended_early) {
            process.kill();
            process.waitForFinished(WAIT_MS);
        }
        if (!QTest::currentTestFailed())
            return;
        if (ended_early)
            qWarning("kivo had ended: %s, status %d",
                process.exitStatus() == QProcess::CrashExit ? "crashed" : "exited",
                process.exitCode());
        qWarning("kivo's standard error:\n%s", process.readAllStandardError().constData());
    }

    Kivo(const Kivo&) = delete;
    Kivo& operator=(const Kivo&) = delete;

    bool running() const { return process.state() != QProcess::NotRunning; }

    // The program's mapped windows: the main window, and an open list or dialog when one shows.
    QStringList visible_windows() const
    {
        const QByteArray out = run(QStringLiteral("xdotool"),
            { "search", "--onlyvisible", "--pid", QString::number(process.processId()) })
                                   .out;
        return QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts);
    }

    // Waits for the main window to be mapped; false when the program shows none or dies first.
    bool show_window()
    {
        return QTest::qWaitFor(
                   [&] {
                       window = visible_windows().value(0);
                       return !window.isEmpty() || !running();
                   },
                   WAIT_MS)
            && running();
    }

    // Waits for a second window (the open list or the dialog) to be mapped; its id, or empty.
    QString wait_for_other_window() const
    {
        QString other;
        const auto appeared = [&] {
            for (const QString& id : visible_windows())
                if (id != window)
                    other = id;
            return !other.isEmpty() || !running();
        };
        return QTest::qWaitFor(appeared, WAIT_MS) ? other : QString();
    }

    bool wait_until_alone() const
    {
        return QTest::qWaitFor(
            [&] { return visible_windows() == QStringList { window }; }, WAIT_MS);
    }

    QTemporaryDir home;
    QProcess process;
    QString window;
};

// Presses the result box and returns what then reached the clipboard: the first new text, or
// after the time bound whatever the clipboard holds.
QByteArray copy_result(QPoint origin = ORIGIN)
{
    const QByteArray before = clipboard();
    if (!click(origin + RESULT_BOX))
        return {};
    QByteArray now;
    // Empty between the program's clear and its new text, so an empty clipboard is not an answer.
    const auto copied = [&] {
        now = clipboard();
        return !now.isEmpty() && now != before;
    };
    // After a timeout the caller's comparison shows what the clipboard holds instead.
    static_cast<void>(QTest::qWaitFor(copied, WAIT_MS));
    return now;
}

// Opens the drop-down list with the pointer and picks the entry at `row` with the keyboard.
bool choose_algorithm(const Kivo& kivo, int row)
{
    if (!click(ORIGIN + COMBO_ARROW) || kivo.wait_for_other_window().isEmpty())
        return false;
    QStringList keys { "key", "Home" };
    for (int i = 0; i < row; ++i)
        keys << "Down";
    keys << "Return";
    return xdo(keys) && kivo.wait_until_alone();
}

// Chooses `path` with "open" in the file dialog, typed as a user types it.
bool choose_file(const Kivo& kivo, const QString& path)
{
    if (!click(ORIGIN + OPEN_BUTTON))
        return false;
    const QString dialog = kivo.wait_for_other_window();
    if (dialog.isEmpty())
        return false;
    // Click into the file-name field, 54 pixels above the dialog's bottom edge, before typing:
    // the slower sanitizer build shows the dialog before the field has the keyboard.
    const QRect area = geometry(dialog);
    return click({ area.center().x(), area.bottom() - 54 }) && type(path)
        && xdo({ "key", "Return" }) && kivo.wait_until_alone();
}

// Another program holding a text on the clipboard, as long as it lives or until the clipboard
// changes hands. xclip stays in the foreground (-quiet), so that it can be ended here.
class ClipboardOwner {
public:
    explicit ClipboardOwner(const QString& text)
        : text_(text.toUtf8())
    {
        start_child(process, QStringLiteral("xclip"), { "-selection", "clipboard", "-quiet" });
        process.write(text_);
        process.closeWriteChannel();
    }

    ~ClipboardOwner()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(WAIT_MS);
        }
    }

    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    bool holds_text() const
    {
        return QTest::qWaitFor([&] { return clipboard() == text_; }, WAIT_MS);
    }

private:
    QByteArray text_;
    QProcess process;
};

// Replaces the input field's text: each line typed, Return between them.
bool enter_text(const QStringList& lines)
{
    if (!move_to(ORIGIN + PANEL) || !xdo({ "key", "ctrl+a" }))
        return false;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if ((i > 0 && !xdo({ "key", "Return" })) || !type(lines[i]))
            return false;
    return true;
}

// Replaces the input field's text by pasting what `owner` holds.
bool paste_text(const ClipboardOwner& owner)
{
    return owner.holds_text() && move_to(ORIGIN + PANEL) && xdo({ "key", "ctrl+a", "ctrl+v" });
}

// The centre of the rightmost glyph in the title bar, the close button's "x".
std::optional<QPoint> find_close_button(const QImage& screen)
{
    const auto is_glyph = [&](int x, int y) {
        const QRgb pixel = screen.pixel(ORIGIN + QPoint(x, y));
        return qRed(pixel) > 128 && qBlue(pixel) < 64; // orange text, antialiased on #222
    };
    const auto column_has_glyph = [&](int x) {
        for (int y = 1; y < 23; ++y)
            if (is_glyph(x, y))
                return true;
        return false;
    };
    int right = 398; // inside the orange right edge
    while (right > 300 && !column_has_glyph(right))
        --right;
    int left = right;
    while (left > 300 && column_has_glyph(left - 1))
        --left;
    if (right == 300)
        return std::nullopt;
    int top = 22;
    int bottom = 1;
    for (int x = left; x <= right; ++x)
        for (int y = 1; y < 23; ++y)
            if (is_glyph(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QPoint((left + right) / 2, (top + bottom) / 2);
}

// The "x" of the window at ORIGIN, once it is on the screen, with the pointer moved away.
std::optional<QPoint> shown_close_button()
{
    if (!move_to(AWAY))
        return std::nullopt;
    std::optional<QPoint> close_button;
    const auto found = [&] {
        const QImage screen = screenshot();
        close_button = screen.isNull() ? std::nullopt : find_close_button(screen);
        return close_button.has_value();
    };
    return QTest::qWaitFor(found, WAIT_MS) ? close_button : std::nullopt;
}

QString colour_name(QRgb colour) { return QColor(colour).name(); }

// A point of the input field, below its first line.
constexpr QPoint INPUT_FIELD { 200, 90 };

// The tests' own drag source (drag_source.cpp): a small window beside Kivo's that starts a drag
// of `urls` when pressed, as a file manager does, and reports what the target answers.
class DragSource {
public:
    explicit DragSource(const QStringList& urls)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        start_child(process, QStringLiteral(DRAG_SOURCE), urls);
    }

    ~DragSource()
    {
        // A test that stops half-way must not leave the button held for the next one.
        if (pressed)
            xdo({ "mouseup", "1" });
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(WAIT_MS);
        }
        if (QTest::currentTestFailed())
            qWarning(
                "drag_source's standard error:\n%s", process.readAllStandardError().constData());
    }

    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    // Waits for the source's window to be mapped; false when it shows none.
    bool show_window()
    {
        const auto mapped = [&] {
            const QByteArray out = run(QStringLiteral("xdotool"),
                { "search", "--onlyvisible", "--pid", QString::number(process.processId()) })
                                       .out;
            window = QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts).value(0);
            return !window.isEmpty() || process.state() == QProcess::NotRunning;
        };
        return QTest::qWaitFor(mapped, WAIT_MS) && !window.isEmpty();
    }

    // Presses the source's window and drags to `screen`; the first answer of the window there,
    // such as "status <window> accepted copy", or empty when none came.
    QString drag_to(QPoint screen)
    {
        const QPoint start = geometry(window).center();
        pressed = true;
        // The first step onto the target enters it; the second asks again once it has answered.
        if (!xdo({ "mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown",
                "1", "mousemove", QString::number(screen.x()), QString::number(screen.y()),
                "mousemove", QString::number(screen.x() + 1), QString::number(screen.y() + 1) }))
            return {};
        return next_report("status ");
    }

    // Releases the button there; true once the drag is over: dropped and answered, or cancelled.
    bool release()
    {
        pressed = !xdo({ "mouseup", "1" });
        return !pressed && !next_report("finished").isEmpty();
    }

private:
    QString next_report(const QString& kind)
    {
        QString found;
        const auto reported = [&] {
            while (process.canReadLine()) {
                const QString line = QString::fromLatin1(process.readLine()).trimmed();
                if (line.startsWith(kind)) {
                    found = line;
                    return true;
                }
            }
            return process.state() == QProcess::NotRunning;
        };
        static_cast<void>(QTest::qWaitFor(reported, WAIT_MS));
        return found;
    }

    QProcess process;
    QString window;
    bool pressed = false;
};

// A file that takes Kivo seconds to digest: 2^30 zero bytes, sparse, under SHA3-512 (the
// slowest of the twelve, 200 MB/s on this project's machine), and their digest by
// rhash --sha3-512 and openssl dgst -sha3-512.
constexpr qint64 LONG_DIGEST_BYTES = qint64 { 1 } << 30;
constexpr int SHA3_512_ROW = 10; // in the drop-down list
const QByteArray LONG_DIGEST = "d05114e8855a902943c9c9cf5f983a65745e66025f67637c7883e797014dfe41"
                               "1a6423df85a2d23cce77df6bdb00fac569f8b3dc79ddd86ca68de6605c1e4bb5";
// Bounds the digest of that file in a sanitizer build on a loaded machine, many times over.
constexpr int LONG_DIGEST_MS = 180000;

QString long_digest_file(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("zeros"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(LONG_DIGEST_BYTES) ? path : QString();
}

// Whether the program has `path` open: from the start of its digest until the end.
bool reading(const Kivo& kivo, const QString& path)
{
    return has_open(kivo.process.processId(), path);
}

// What a window manager sends a window it manages, on a connection of the test's own: the
// liveness ping, answered by a pong to the root window, and the close request.
class WindowManagerMessages {
public:
    WindowManagerMessages()
        : connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        protocols = atom("WM_PROTOCOLS");
        ping_atom = atom("_NET_WM_PING");
        delete_atom = atom("WM_DELETE_WINDOW");
        // Qt sends the pong to the root window for the clients that select its structure
        // changes or redirect its children; any client may take the first, only the window
        // manager the second.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    ~WindowManagerMessages() { xcb_disconnect(connection); }
    WindowManagerMessages(const WindowManagerMessages&) = delete;
    WindowManagerMessages& operator=(const WindowManagerMessages&) = delete;

    bool connected() const { return xcb_connection_has_error(connection) == 0 && root != 0; }

    // Sends _NET_WM_PING with `timestamp` and waits up to `bound_ms` for the window's pong.
    bool ping(const QString& window, uint32_t timestamp, int bound_ms)
    {
        send(window, { ping_atom, timestamp, window.toUInt() });
        const int fd = xcb_get_file_descriptor(connection);
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const bool pong = is_pong(event, window.toUInt(), timestamp);
                std::free(event);
                if (pong)
                    return true;
            }
            const qint64 left = bound_ms - waited.elapsed();
            if (left <= 0 || xcb_connection_has_error(connection))
                return false;
            pollfd readable { fd, POLLIN, 0 };
            ::poll(&readable, 1, static_cast<int>(left));
        }
    }

    // Asks the window to close, as a window manager's close button does.
    void close(const QString& window) { send(window, { delete_atom, XCB_CURRENT_TIME, 0 }); }

private:
    xcb_atom_t atom(const char* name)
    {
        const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    void send(const QString& window, std::array<uint32_t, 3> data)
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window.toUInt();
        message.type = protocols;
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    }

    // The pong is the ping sent back unchanged but for its window, the root window.
    bool is_pong(const xcb_generic_event_t* event, uint32_t window, uint32_t timestamp) const
    {
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        return message->window == root && message->type == protocols
            && message->data.data32[0] == ping_atom && message->data.data32[1] == timestamp
            && message->data.data32[2] == window;
    }

    xcb_connection_t* connection;
    xcb_window_t root = 0;
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t ping_atom = XCB_ATOM_NONE;
    xcb_atom_t delete_atom = XCB_ATOM_NONE;
};

// Starts the digest of a long file under SHA3-512 in a new program's window, and waits until
// the file is being read.
bool start_long_digest(Kivo& kivo, const QString& path)
{
    return kivo.show_window() && choose_algorithm(kivo, SHA3_512_ROW) && choose_file(kivo, path)
        && click(ORIGIN + FILE_BUTTON)
        && QTest::qWaitFor([&] { return reading(kivo, path); }, WAIT_MS);
}

} // namespace

class TestE2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void no_display_data();
    void no_display();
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
    void answers_while_digesting();
    void close_while_digesting_data();
    void close_while_digesting();

private:
    QProcess xvfb;
    QProcess window_manager;
};

void TestE2e::initTestCase()
{
    QStringList missing;
    for (const char* tool : { "Xvfb", "xdotool", "xclip", "xwininfo", "xprop", "import", "rhash",
             "b2sum", "sha256sum" })
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    QVERIFY2(missing.isEmpty(),
        qPrintable("missing " + missing.join(u' ') + "; scripts/deps test installs them"));

    // The server picks a free display itself and writes its number to standard output.
    start_child(xvfb, QStringLiteral("Xvfb"),
        { "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            // Without it the server resets each time its last client leaves, and a program
            // started during the reset finds no display.
            "-noreset" });
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return xvfb.canReadLine() || xvfb.state() == QProcess::NotRunning; }, WAIT_MS),
        "Xvfb did not start in time");
    const QByteArray display = xvfb.readLine().trimmed();
    QVERIFY2(!display.isEmpty(), xvfb.readAllStandardError().constData());
    qputenv("DISPLAY", ":" + display);

    if (qEnvironmentVariable("KIVO_E2E_WINDOW_MANAGER") == QLatin1String("openbox")) {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(),
            "missing openbox; scripts/deps test installs it");
        // Its configuration as installed, and no session manager.
        start_child(window_manager, QStringLiteral("openbox"), { "--sm-disable" });
        // A window manager announces itself on the root window once it manages the screen.
        const auto managing = [&] {
            return run(QStringLiteral("xprop"), { "-root", "_NET_SUPPORTING_WM_CHECK" })
                       .out.contains("window id")
                || window_manager.state() == QProcess::NotRunning;
        };
        QVERIFY2(QTest::qWaitFor(managing, WAIT_MS) && window_manager.state() == QProcess::Running,
            qPrintable("openbox did not start: " + window_manager.readAllStandardError()));
    }
}

void TestE2e::cleanupTestCase()
{
    if (window_manager.state() != QProcess::NotRunning) {
        window_manager.terminate();
        if (!window_manager.waitForFinished(WAIT_MS))
            window_manager.kill();
    }
    xvfb.terminate();
    if (!xvfb.waitForFinished(WAIT_MS))
        xvfb.kill();
}

void TestE2e::init()
{
    QVERIFY2(xvfb.state() == QProcess::Running,
        qPrintable("Xvfb has ended: " + xvfb.readAllStandardError()));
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
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess kivo;
    kivo.setProcessEnvironment(environment);
    // Qt's abort would leave its core file here.
    kivo.setWorkingDirectory(home.path());
    start_child(kivo, QStringLiteral(KIVO_BINARY), {});
    QVERIFY2(kivo.waitForFinished(WAIT_MS), "the program did not end");
    const QString error = QString::fromUtf8(kivo.readAllStandardError());
    QCOMPARE(kivo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kivo.exitCode(), 1);
    QCOMPARE(error, message + u'\n');
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList {});
}

void TestE2e::window_placement()
{
    Kivo kivo;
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
    if (window_manager.state() == QProcess::Running) {
        const Run extents
            = run(QStringLiteral("xprop"), { "-id", kivo.window, "_NET_FRAME_EXTENTS" });
        QVERIFY2(extents.out.endsWith("= 0, 0, 0, 0\n"), extents.out.constData());
    }
}

// Task bars and window lists show the program's own icon, at every size they ask for.
void TestE2e::window_icon()
{
    Kivo kivo;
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

    Kivo kivo;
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
    Kivo kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    // Without a window manager the pointer gives the keyboard to the window; a window manager
    // gives it to the new window wherever the pointer is.
    QVERIFY(move_to(window_manager.state() == QProcess::Running ? AWAY : ORIGIN + PANEL));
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
    // The drop-down list's order, each name with an independent tool for the same digest.
    QTest::newRow("blake2b") << 0 << QStringList { "b2sum" };
    QTest::newRow("blake2s") << 1 << QStringList { "rhash", "--blake2s", "-" };
    QTest::newRow("md5") << 2 << QStringList { "md5sum" };
    QTest::newRow("sha1") << 3 << QStringList { "sha1sum" };
    QTest::newRow("sha224") << 4 << QStringList { "sha224sum" };
    QTest::newRow("sha256") << 5 << QStringList { "sha256sum" };
    QTest::newRow("sha384") << 6 << QStringList { "sha384sum" };
    QTest::newRow("sha3_224") << 7 << QStringList { "rhash", "--sha3-224", "-" };
    QTest::newRow("sha3_256") << 8 << QStringList { "rhash", "--sha3-256", "-" };
    QTest::newRow("sha3_384") << 9 << QStringList { "rhash", "--sha3-384", "-" };
    QTest::newRow("sha3_512") << 10 << QStringList { "rhash", "--sha3-512", "-" };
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

    Kivo kivo;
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
    Kivo kivo;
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

    Kivo kivo;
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
    Kivo kivo;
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
    Kivo kivo;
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

    Kivo kivo;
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
    Kivo kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    QVERIFY(move_to(window_manager.state() == QProcess::Running ? AWAY : ORIGIN + PANEL));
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

// While a long file is digested the window answers the window manager's pings, as a desktop
// sends them to tell a hung program, and leaves the user's clicks until the digest has ended.
void TestE2e::answers_while_digesting()
{
    QTemporaryDir folder;
    const QString path = long_digest_file(folder);
    QVERIFY(!path.isEmpty());
    WindowManagerMessages window_manager_messages;
    QVERIFY2(window_manager_messages.connected(), "no connection to the X server");
    Kivo kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    // The program holds the clipboard, for another program to read during the digest.
    QCOMPARE(copy_result(), QByteArray(" \n"));
    QVERIFY2(start_long_digest(kivo, path), "the digest did not start");

    // Each ping is answered while the file is still being read. A digest that ends before the
    // test has pinged three times would leave the test nothing to judge: it lasts seconds.
    for (uint32_t round = 1; round <= 3; ++round) {
        QVERIFY2(window_manager_messages.ping(kivo.window, round, PONG_MS),
            qPrintable(
                QStringLiteral("ping %1 not answered within %2 ms").arg(round).arg(PONG_MS)));
        QVERIFY2(reading(kivo, path), "the digest ended before the test could ping");
    }

    // A press on the result box, then a click on "Kivo text". Once the next ping is answered the
    // program has seen both; neither has run: the clipboard, which the program still hands to
    // another program that reads it, holds what it held.
    QVERIFY(click(ORIGIN + RESULT_BOX));
    QVERIFY(click(ORIGIN + TEXT_BUTTON));
    QVERIFY2(window_manager_messages.ping(kivo.window, 4, PONG_MS), "ping after the clicks");
    QCOMPARE(clipboard(), QByteArray(" \n"));
    QVERIFY2(reading(kivo, path), "the digest ended before the clicks were judged");

    // After the digest, in their order: the press copies the file's digest, then "Kivo text"
    // shows the digest of the empty input field.
    QVERIFY2(QTest::qWaitFor([&] { return !reading(kivo, path); }, LONG_DIGEST_MS),
        "the digest did not end");
    QByteArray copied;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            copied = clipboard();
            return !copied.isEmpty() && copied != " \n";
        },
        WAIT_MS));
    QCOMPARE(copied, LONG_DIGEST + '\n');
    QCOMPARE(copy_result(), reference_digest({ "rhash", "--sha3-512", "-" }, {}) + '\n');
}

void TestE2e::close_while_digesting_data()
{
    QTest::addColumn<bool>("by_window_manager");
    QTest::newRow("\"x\" pressed") << false;
    QTest::newRow("the window manager's close") << true;
}

// A close during a digest ends the program once the digest has ended, never in its middle.
void TestE2e::close_while_digesting()
{
    QFETCH(bool, by_window_manager);
    QTemporaryDir folder;
    const QString path = long_digest_file(folder);
    QVERIFY(!path.isEmpty());
    WindowManagerMessages window_manager_messages;
    QVERIFY2(window_manager_messages.connected(), "no connection to the X server");
    Kivo kivo;
    QVERIFY2(kivo.show_window(), "no window appeared");
    const std::optional<QPoint> close_button = shown_close_button();
    QVERIFY2(close_button, "no \"x\" in the title bar");
    QVERIFY2(start_long_digest(kivo, path), "the digest did not start");

    if (by_window_manager)
        window_manager_messages.close(kivo.window);
    else
        QVERIFY(click(ORIGIN + *close_button));
    // Answered after the close request, which the program has then seen.
    QVERIFY2(window_manager_messages.ping(kivo.window, 1, PONG_MS), "ping after the close");

    // Whether the window is shown is looked at before whether the file is read, so a window
    // found gone while the file is still read was gone in the middle of the digest.
    bool closed_early = false;
    const auto digest_ended = [&] {
        const bool shown = kivo.running() && kivo.visible_windows() == QStringList { kivo.window };
        const bool still_reading = reading(kivo, path);
        closed_early = closed_early || (still_reading && !shown);
        return !still_reading;
    };
    QVERIFY2(QTest::qWaitFor(digest_ended, LONG_DIGEST_MS), "the digest did not end");
    QVERIFY2(!closed_early, "the window closed while the file was read");
    QVERIFY2(kivo.process.waitForFinished(WAIT_MS), "the program did not end after the digest");
    QCOMPARE(kivo.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kivo.process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestE2e)
#include "test_e2e.moc"
