// SPDX-License-Identifier: MIT
// A large text pasted into the input field, in a child process of its own for each size and
// shape: the time until the window answers again, what the idle window costs afterwards, the
// time until one more typed character is shown, and the peak resident memory. The text is
// base64-like: one line without spaces, or the same bytes in 76-character lines; or one line of
// U+1D11E, a character beyond the BMP, of the same length in UTF-16 units.
#include "own_process.h"
#include "window/application.h"
#include "window/main_window.h"
#include "window/text_field.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int LINE_LENGTH = 76; // a base64 body's lines
constexpr int TICK_MS = 100; // the idle window is asked this often whether it answers

enum class Shape { line, lines, clefs };
constexpr Shape SHAPES[] = { Shape::line, Shape::lines, Shape::clefs };

const char* name_of(Shape shape)
{
    switch (shape) {
    case Shape::line:
        return "line";
    case Shape::lines:
        return "lines";
    case Shape::clefs:
        return "clefs";
    }
    return "";
}

struct Figures {
    double paste_s = -1; // from the paste key until a posted event is handled
    double idle_cpu_percent = -1; // CPU time over wall time while nothing happens
    double idle_wait_s = -1; // the longest a 100 ms tick came late while idle
    double key_s = -1; // from one more typed key until a posted event is handled
    long peak_kib = -1;
    int lines = -1; // text lines laid out; Qt counts a paragraph it has not laid out as one
    bool exact = false;
};

double cpu_seconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString base64_like(qsizetype bytes, bool lines)
{
    static const char alphabet[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString text(bytes, Qt::Uninitialized);
    std::uint32_t state = 2463534242u; // xorshift: varied glyphs, the same text every run
    for (qsizetype i = 0; i < bytes; ++i) {
        if (lines && i % (LINE_LENGTH + 1) == LINE_LENGTH) {
            text[i] = u'\n';
            continue;
        }
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        text[i] = QLatin1Char(alphabet[state % 64]);
    }
    return text;
}

// U+1D11E MUSICAL SYMBOL G CLEF, two UTF-16 units each, to `units` units.
QString clefs(qsizetype units)
{
    QString text;
    text.reserve(units);
    for (qsizetype i = 0; i + 1 < units; i += 2)
        text += QStringLiteral("\U0001D11E");
    return text;
}

QString text_of(Shape shape, qsizetype units)
{
    return shape == Shape::clefs ? clefs(units) : base64_like(units, shape == Shape::lines);
}

// Processes events until one posted now, behind every paint already asked for, is handled.
void wait_for_answer()
{
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Paints are posted at low priority: let those queued by the events above run too.
    QCoreApplication::processEvents();
}

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
}

Figures paste_and_measure(qsizetype units, Shape shape, double idle_s)
{
    Figures figures;
    MainWindow root;
    root.show();
    root.activateWindow();
    auto* hashtext = root.findChild<QPlainTextEdit*>(QStringLiteral("hashtext"));
    while (QApplication::focusWidget() != hashtext)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wait_for_answer();

    const QString text = text_of(shape, units);
    QGuiApplication::clipboard()->setText(text);
    QElapsedTimer clock;
    clock.start();
    press(hashtext, Qt::Key_V, Qt::ControlModifier);
    wait_for_answer();
    figures.paste_s = clock.nsecsElapsed() / 1e9;
    figures.lines = hashtext->document()->lineCount();

    // Idle: only the caret blinks. A tick that comes late is an event that waited.
    qint64 last_tick = clock.nsecsElapsed();
    qint64 longest_gap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest_gap = std::max(longest_gap, now - last_tick);
        last_tick = now;
    });
    const double cpu_before = cpu_seconds();
    const qint64 idle_start = clock.nsecsElapsed();
    ticks.start(TICK_MS);
    QEventLoop idle;
    QTimer::singleShot(static_cast<int>(idle_s * 1000), &idle, &QEventLoop::quit);
    idle.exec();
    ticks.stop();
    const double idle_wall = (clock.nsecsElapsed() - idle_start) / 1e9;
    figures.idle_cpu_percent = 100 * (cpu_seconds() - cpu_before) / idle_wall;
    figures.idle_wait_s = std::max<qint64>(0, longest_gap - TICK_MS * 1000000LL) / 1e9;

    const qint64 key_start = clock.nsecsElapsed();
    press(hashtext, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    wait_for_answer();
    figures.key_s = (clock.nsecsElapsed() - key_start) / 1e9;

    figures.exact = exact_text(*hashtext) == text + u'z';
    figures.peak_kib = own_peak_kib();
    return figures;
}

int child(qsizetype units, Shape shape, double idle_s)
{
    configure_application();
    const Figures f = paste_and_measure(units, shape, idle_s);
    std::printf("%f %f %f %f %ld %d %d\n", f.paste_s, f.idle_cpu_percent, f.idle_wait_s, f.key_s,
        f.peak_kib, f.lines, f.exact ? 1 : 0);
    return 0;
}

bool measure(const std::string& units, Shape shape, const std::string& idle, Figures& figures)
{
    const std::optional<std::string> output = run_self({ "--child", units, name_of(shape), idle });
    int exact = 0;
    if (!output
        || std::sscanf(output->c_str(), "%lf %lf %lf %lf %ld %d %d", &figures.paste_s,
               &figures.idle_cpu_percent, &figures.idle_wait_s, &figures.key_s, &figures.peak_kib,
               &figures.lines, &exact)
            != 7)
        return false;
    figures.exact = exact == 1;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 5 && std::string(argv[1]) == "--child") {
        QApplication app(argc, argv);
        const std::string shape = argv[3];
        for (const Shape each : SHAPES)
            if (shape == name_of(each))
                return child(std::atoll(argv[2]), each, std::atof(argv[4]));
        return 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s IDLE_SECONDS UTF16_UNITS...\n", argv[0]);
        return 2;
    }
    const std::string idle = argv[1];
    std::printf("a text pasted into the input field, in a child process each; idle for %s s\n\n",
        idle.c_str());
    std::printf("lines: text lines laid out; Qt lays out a short paragraph when it is shown and "
                "counts it as one until then\n");
    std::printf("x line: the paste's time over that of the one line of the same length\n\n");
    std::printf("%12s %6s %9s %9s %10s %9s %9s %9s %8s\n", "UTF-16 units", "shape", "paste s",
        "key s", "idle CPU%", "idle wait", "peak MiB", "lines", "x line");
    bool exact = true;
    for (int i = 2; i < argc; ++i) {
        double line_paste_s = 0;
        for (const Shape shape : SHAPES) {
            Figures f;
            if (!measure(argv[i], shape, idle, f)) {
                std::fprintf(stderr, "FAILED: no figures for %s %s\n", argv[i], name_of(shape));
                return 1;
            }
            exact = exact && f.exact;
            std::printf("%12s %6s %9.3f %9.3f %10.1f %9.3f %9.1f %9d", argv[i], name_of(shape),
                f.paste_s, f.key_s, f.idle_cpu_percent, f.idle_wait_s, f.peak_kib / 1024.0,
                f.lines);
            if (shape == Shape::line)
                line_paste_s = f.paste_s;
            else
                std::printf(" %8.2f", f.paste_s / line_paste_s);
            // Past some 68 million characters Qt's text engine gives up on a paragraph.
            if (shape != Shape::lines && f.lines <= 1)
                std::printf(" %s", "NOT SHOWN");
            std::printf("%s\n", f.exact ? "" : "  NOT EXACT");
        }
    }
    if (!exact) {
        std::fprintf(stderr, "FAILED: the field did not hold the pasted text exactly\n");
        return 1;
    }
    return 0;
}
