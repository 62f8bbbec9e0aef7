// SPDX-License-Identifier: MIT
// Desktop fonts in the fixed layout. Each row sets up a desktop's font the way that desktop does
// (GNOME through Qt's GTK platform theme and GTK's settings.ini, KDE through kdeglobals, or none
// at all), then starts this program again in that setting, on the X11 platform of its own Xvfb:
// there WindowTexts checks the real window as a user sees it. With -translated-texts, offscreen,
// TranslatedTexts checks every text of every language at the same fonts.
#include "commands/hash_commands.h"
#include "files.h"
#include "processes.h"
#include "rules/descriptions.h"
#include "rules/expected_digest.h"
#include "window/about.h"
#include "window/application.h"
#include "window/fonts.h"
#include "window/layout.h"
#include "window/main_window.h"
#include "window/translations.h"
#include "window_helpers.h"
#include "x_server.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace {

// Bounds the checks of one row in the window: a whole test program, started again, that the
// sanitizer build runs slowly.
constexpr int WINDOW_CHECKS_MS = 60000;

// The first argument that makes this program check the window instead of running the table.
constexpr char WINDOW_CHECKS[] = "-window-checks";

// Where `widget` lies in the window.
QRect in_window(const QWidget* widget, const QRect& rect)
{
    return rect.translated(widget->mapTo(widget->window(), QPoint()));
}

// The part of `widget` that shows its content: the viewport of a text field, else all of it.
QRect content_in_window(const QWidget* widget)
{
    if (const auto* field = qobject_cast<const QPlainTextEdit*>(widget))
        return in_window(field->viewport(), field->viewport()->rect());
    return in_window(widget, widget->rect());
}

// The window's own controls that lie above `widget`: those created after the one that holds it.
QList<const QWidget*> controls_above(const QWidget* widget)
{
    const QWidget* root = widget->window();
    const QWidget* holder = widget;
    while (holder->parentWidget() != root)
        holder = holder->parentWidget();
    QList<const QWidget*> above;
    bool later = false;
    for (const QObject* child : root->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling && later && sibling->isVisible())
            above << sibling;
        later = later || sibling == holder;
    }
    return above;
}

// The desktop font as a row gives it: a family and a size in points; no family for Qt's own.
struct DesktopFont {
    QString family;
    int points = 0;
};

} // namespace

// The checks of one row, in the program started with that row's desktop settings. The desktop's
// font is what the platform gives the application before Kivo's start-up runs.
class WindowTexts : public QObject {
    Q_OBJECT

public:
    WindowTexts(DesktopFont expected, bool kept, bool scaled)
        : expected(std::move(expected))
        , kept(kept)
        , scaled(scaled)
    {
    }

private slots:
    void initTestCase();
    void keeps_the_desktop_family();
    void texts_whole_data();
    void texts_whole();
    void drop_down_names_whole();
    void fields_show_three_lines_data();
    void fields_show_three_lines();
    void input_field_inside_its_frame();
    void ends_above_data();
    void ends_above();

private:
    DesktopFont expected;
    bool kept; // whether the layout holds the desktop's font as it is
    bool scaled; // whether the row scales the display or its fonts
    QFont desktop;
};

void WindowTexts::initTestCase()
{
    desktop = QApplication::font();
    // The row's setting reached the program: otherwise it would test Qt's default again.
    if (!expected.family.isEmpty()) {
        QCOMPARE(QFontInfo(desktop).family(), expected.family);
        QCOMPARE(desktop.pointSize(), expected.points);
    }
    // So does its scaling, as larger device pixels or as more of them to the inch.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal scale = screen->devicePixelRatio() * screen->logicalDotsPerInch() / 96;
    QVERIFY2(scaled ? scale > 1 : qFuzzyCompare(scale, 1),
        qPrintable(QStringLiteral("the screen is scaled %1 times").arg(scale)));
    configure_application();
}

void WindowTexts::keeps_the_desktop_family()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    const QFontInfo desktop_font(desktop);
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        const QFontInfo font(widget->font());
        QVERIFY2(font.family() == desktop_font.family(),
            qPrintable(widget->objectName() + " shows " + font.family()));
        QVERIFY2(font.pixelSize() <= desktop_font.pixelSize(),
            qPrintable(QStringLiteral("%1 is %2 px, the desktop's font %3 px")
                           .arg(widget->objectName())
                           .arg(font.pixelSize())
                           .arg(desktop_font.pixelSize())));
    }
    if (kept)
        QCOMPARE(QFontInfo(root.font()).pixelSize(), desktop_font.pixelSize());
}

void WindowTexts::texts_whole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("title") << "title_label";
    QTest::newRow("about button") << "other_button";
    QTest::newRow("close button") << "close_button";
    QTest::newRow("open") << "btnopenfile";
    QTest::newRow("Kivo text") << "btn";
    QTest::newRow("Kivo file") << "btnhashfile";
    QTest::newRow("File: ") << "fileinfolabel";
    QTest::newRow("path line") << "filelocationlabel";
    QTest::newRow("copy notice") << "copiedlabel";
}

// The text's line, placed in the control as the control aligns it, lies inside the part that
// the control draws text in, and no control above it covers any of it.
void WindowTexts::texts_whole()
{
    QFETCH(QString, name);
    MainWindow root;
    QVERIFY(show_exposed(root));
    click(control(root, "hashedresultbox")); // brings up the copy notice
    const QWidget* widget = control(root, name.toLatin1().constData());
    QTRY_VERIFY(widget->isVisible());

    QString text;
    QRect room;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
        room = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        alignment = label->alignment();
    } else {
        const auto* button = qobject_cast<const QPushButton*>(widget);
        QVERIFY(button);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text = button->text();
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    // Spaces at the end show nothing; "File: " has one.
    while (text.endsWith(u' '))
        text.chop(1);
    const QFontMetrics metrics = widget->fontMetrics();
    const QSize line(metrics.horizontalAdvance(text), metrics.height());
    const QRect shown = QStyle::alignedRect(Qt::LeftToRight, alignment, line, room);
    QVERIFY2(room.contains(shown),
        qPrintable(QStringLiteral("\"%1\" needs %2 × %3 px and has %4 × %5")
                       .arg(text)
                       .arg(line.width())
                       .arg(line.height())
                       .arg(room.width())
                       .arg(room.height())));
    for (const QWidget* above : controls_above(widget))
        QVERIFY2(!above->geometry().intersects(in_window(widget, shown)),
            qPrintable(QStringLiteral("%1 covers part of \"%2\"").arg(above->objectName(), text)));
}

// A name wider than the field scrolls: with the caret at its end, its first characters have
// moved out of view to the left.
void WindowTexts::drop_down_names_whole()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    auto* combo = control<QComboBox>(root, "combo");
    QLineEdit* field = combo->lineEdit();
    QCOMPARE(field->text(), QStringLiteral("sha256"));
    const auto caret_x = [&] {
        field->grab(); // the field decides how far to scroll when it paints
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    QStringList cut;
    for (int i = 0; i < combo->count(); ++i) {
        const QString name = combo->itemText(i);
        field->setText(name);
        field->home(false);
        const int start = caret_x();
        field->end(false);
        const int hidden = field->fontMetrics().horizontalAdvance(name) - (caret_x() - start);
        if (hidden > 0)
            cut << QStringLiteral("%1 by %2 px").arg(name).arg(hidden);
    }
    QVERIFY2(cut.isEmpty(), qPrintable("scrolled: " + cut.join(", ")));
    QVERIFY2(field->fontMetrics().height() <= field->height(),
        qPrintable(QStringLiteral("a line of %1 px in a field %2 px high")
                       .arg(field->fontMetrics().height())
                       .arg(field->height())));
}

void WindowTexts::fields_show_three_lines_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("input field") << "hashtext";
    QTest::newRow("result box") << "hashedresultbox";
}

void WindowTexts::fields_show_three_lines()
{
    QFETCH(QString, name);
    MainWindow root;
    QVERIFY(show_exposed(root));
    auto* field = control<QPlainTextEdit>(root, name.toLatin1().constData());
    field->setPlainText(QStringLiteral("first\nsecond\nthird"));
    QTextCursor cursor(field->document());
    const QRect first = field->cursorRect(cursor);
    cursor.movePosition(QTextCursor::End);
    const QRect third = field->cursorRect(cursor);
    QVERIFY2(first.top() >= 0 && third.bottom() < field->viewport()->height(),
        qPrintable(QStringLiteral("lines from y %1 to %2 in a view %3 px high")
                       .arg(first.top())
                       .arg(third.bottom())
                       .arg(field->viewport()->height())));
}

// The grey frame shows one pixel of itself to the left, right and top of the field.
void WindowTexts::input_field_inside_its_frame()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    const QRect field = control(root, "hashtext")->geometry();
    const QRect frame = control(root, "btndummy1")->geometry();
    QCOMPARE(field.left(), frame.left() + 1);
    QCOMPARE(field.right(), frame.right() - 1);
    QCOMPARE(field.top(), frame.top() + 1);
    QVERIFY2(field.bottom() <= frame.bottom(),
        qPrintable(QStringLiteral("the field ends at y %1, its frame at y %2")
                       .arg(field.bottom())
                       .arg(frame.bottom())));
}

void WindowTexts::ends_above_data()
{
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("title bar above the separator") << "title_bar"
                                                   << "btndummy2";
    QTest::newRow("File: above the input frame") << "fileinfolabel"
                                                 << "btndummy1";
    QTest::newRow("path line above the input frame") << "filelocationlabel"
                                                     << "btndummy1";
    QTest::newRow("drop-down box above the info line") << "combo"
                                                       << "hashinfolabel";
    QTest::newRow("copy notice above the info line") << "copiedlabel"
                                                     << "hashinfolabel";
    QTest::newRow("info line above the result's text") << "hashinfolabel"
                                                       << "hashedresultbox";
    QTest::newRow("result box above the bottom edge") << "hashedresultbox"
                                                      << "btndummy3";
}

// Controls of natural height end above what lies below them; a control may lie over another's
// padding, never over what it shows.
void WindowTexts::ends_above()
{
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    MainWindow root;
    QVERIFY(show_exposed(root));
    const QRect above = control(root, upper.toLatin1().constData())->geometry();
    const QRect below = content_in_window(control(root, lower.toLatin1().constData()));
    QVERIFY2(above.bottom() < below.top(),
        qPrintable(QStringLiteral("%1 ends at y %2, %3 starts at y %4")
                       .arg(upper)
                       .arg(above.bottom())
                       .arg(lower)
                       .arg(below.top())));
}

// The table: one row per desktop font and the way it reaches Qt.
class TestFonts : public QObject {
    Q_OBJECT

public:
    enum Desktop {
        NO_DESKTOP, // Qt's own default font
        GTK_THEME, // GNOME with qt6-gtk-platformtheme: the font of GTK's settings.ini
        KDE, // Qt's built-in KDE theme, no GTK: the font of kdeglobals
    };
    Q_ENUM(Desktop)

private slots:
    void initTestCase();
    void desktop_fonts_data();
    void desktop_fonts();

private:
    XServer x_server;
};

namespace {

// The X resources of the test's server, which Qt reads Xft.dpi from; removed again at the end.
class XResources {
public:
    XResources(const QString& display, const QString& resources)
        : display(display)
    {
        if (!resources.isEmpty())
            set = xprop({ "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", resources });
    }

    ~XResources()
    {
        if (set)
            xprop({ "-remove", "RESOURCE_MANAGER" });
    }

    XResources(const XResources&) = delete;
    XResources& operator=(const XResources&) = delete;

    bool set = false;

private:
    bool xprop(const QStringList& arguments) const
    {
        const QStringList on_root { "-display", display, "-root" };
        return run(QStringLiteral("xprop"), on_root + arguments).ok;
    }

    QString display;
};

} // namespace

void TestFonts::initTestCase()
{
    const QString missing = missing_tools({ "Xvfb", "xprop" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(x_server.start(), qPrintable("Xvfb did not start: " + x_server.errors()));
}

void TestFonts::desktop_fonts_data()
{
    QTest::addColumn<QString>("family"); // empty for Qt's own default
    QTest::addColumn<int>("points");
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<QStringList>("scaling"); // environment variables, and X resources
    QTest::addColumn<bool>("kept"); // the layout holds the desktop's font as it is

    QTest::newRow("Qt's default") << QString() << 0 << NO_DESKTOP << QStringList() << false;
    struct Font {
        const char* family;
        int points;
        bool kept;
    };
    for (const Font& font : { Font { "DejaVu Sans", 9, true }, Font { "DejaVu Sans", 10, true },
             Font { "DejaVu Sans", 11, false }, Font { "DejaVu Sans", 13, false },
             Font { "Cantarell", 11, false }, Font { "Noto Sans", 10, false } }) {
        for (const Desktop desktop : { GTK_THEME, KDE })
            QTest::addRow("%s %d, %s", font.family, font.points,
                desktop == GTK_THEME ? "GTK theme" : "KDE, no GTK theme")
                << font.family << font.points << desktop << QStringList() << font.kept;
    }
    // Scaling makes the device pixels larger, not the text larger in the window's pixels.
    QTest::newRow("DejaVu Sans 10, GTK theme, scale factor 2")
        << "DejaVu Sans" << 10 << GTK_THEME << QStringList { "QT_SCALE_FACTOR=2" } << true;
    QTest::newRow("Cantarell 11, GTK theme, Xft.dpi 120")
        << "Cantarell" << 11 << GTK_THEME << QStringList { "Xft.dpi:\t120" } << false;
    QTest::newRow("Noto Sans 10, KDE, font DPI 144")
        << "Noto Sans" << 10 << KDE << QStringList { "QT_FONT_DPI=144" } << false;
}

void TestFonts::desktop_fonts()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(Desktop, desktop);
    QFETCH(QStringList, scaling);
    QFETCH(bool, kept);
    QVERIFY2(x_server.running(), qPrintable("Xvfb has ended: " + x_server.errors()));

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the row decides the platform, the desktop and the scaling.
    for (const char* name :
        { "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
            "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING", "XDG_CURRENT_DESKTOP",
            "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_SESSION_VERSION", "KDE_FULL_SESSION",
            "WAYLAND_DISPLAY", "GDK_BACKEND", "GDK_SCALE", "GDK_DPI_SCALE", "GTK_THEME" })
        environment.remove(QString::fromLatin1(name));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", x_server.display());
    environment.insert("XDG_CONFIG_HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("NO_AT_BRIDGE", "1"); // no accessibility bus to look for

    switch (desktop) {
    case NO_DESKTOP:
        break;
    case GTK_THEME:
        // Without qt6-gtk-platformtheme, GNOME would give Qt's own default font instead; with
        // it installed, no setting makes Qt pass it over, so Qt's default has a row of its own.
        environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
        QVERIFY(QDir(home.path()).mkpath("gtk-3.0"));
        QVERIFY(!write_file(home.filePath("gtk-3.0/settings.ini"),
            QStringLiteral("[Settings]\ngtk-font-name=%1 %2\n").arg(family).arg(points).toUtf8())
                     .isEmpty());
        break;
    case KDE:
        environment.insert("XDG_CURRENT_DESKTOP", "KDE");
        environment.insert("KDE_SESSION_VERSION", "5");
        QVERIFY(!write_file(home.filePath("kdeglobals"),
            QStringLiteral("[General]\nfont=%1,%2,-1,5,50,0,0,0,0,0\n")
                .arg(family)
                .arg(points)
                .toUtf8())
                     .isEmpty());
        break;
    }
    QString resources;
    for (const QString& setting : scaling) {
        if (setting.contains(u'='))
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        else
            resources += setting + u'\n';
    }
    const XResources x_resources(x_server.display(), resources);
    QVERIFY(resources.isEmpty() || x_resources.set);

    QProcess window;
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(home.path());
    start_child(window, QCoreApplication::applicationFilePath(),
        { WINDOW_CHECKS, family, QString::number(points), kept ? "kept" : "capped",
            scaling.isEmpty() ? "unscaled" : "scaled" });
    QVERIFY2(window.waitForFinished(WINDOW_CHECKS_MS), "the window checks did not end in time");
    if (window.exitStatus() == QProcess::NormalExit && window.exitCode() == 0)
        return;
    // Each check that failed in the window, in full; a failure message would be shortened.
    int failures = 0;
    for (const QByteArray& line : window.readAllStandardOutput().split('\n')) {
        if (line.startsWith("FAIL!")) {
            qWarning("%s", line.constData());
            ++failures;
        }
    }
    if (failures == 0)
        qWarning("%s", window.readAllStandardError().right(4000).constData());
    QFAIL(qPrintable(QStringLiteral("%1 checks failed in the window (%2, status %3)")
                         .arg(failures)
                         .arg(window.exitStatus() == QProcess::CrashExit ? "crashed" : "ended")
                         .arg(window.exitCode())));
}

namespace {

// The first argument that makes this program check the translated texts instead.
constexpr char TRANSLATED_TEXTS[] = "-translated-texts";

// The languages of translations/, and the source texts.
constexpr const char* LANGUAGES[] { "C", "de_DE", "fr_FR", "es_ES" };

// The desktop fonts of TestFonts::desktop_fonts_data, in the pixels they come to at their dots
// per inch; scaling by device pixels leaves them as they are in the window's pixels.
struct PixelFont {
    const char* family;
    int points;
    int dots_per_inch;
};
constexpr PixelFont DESKTOP_FONTS[] { { "DejaVu Sans", 9, 96 }, { "DejaVu Sans", 10, 96 },
    { "DejaVu Sans", 11, 96 }, { "DejaVu Sans", 13, 96 }, { "Cantarell", 11, 96 },
    { "Noto Sans", 10, 96 }, { "Cantarell", 11, 120 }, { "Noto Sans", 10, 144 } };

// The verdicts of each form: a match, a mismatch, another algorithm named, and as many of the
// length as there are (three of 128 hex digits, the longest list).
QList<Verdict> verdicts()
{
    return { { Expectation::match, {} }, { Expectation::mismatch, {} },
        { Expectation::other_algorithm, { "sha3_512" } },
        { Expectation::other_algorithm, { "blake2b", "sha3_512", "sha512" } } };
}

// What the info line says, in the language loaded now: the message, descriptions of a short
// input and file under the longest name, and why a file or the text was not digested.
QStringList info_lines()
{
    QStringList lines { QCoreApplication::translate("HashCommands", NO_FILE_SELECTED),
        input_description(QStringLiteral("sha3_512"), QStringLiteral("abc")),
        file_description(QStringLiteral("sha3_512"), QStringLiteral("/home/user/file.iso")),
        digest_failure_message(
            QString(), QStringLiteral("OpenSSL failed while computing the digest")) };
    for (const char* reason : { "No such file or directory", "Permission denied", "Is a directory",
             "Input/output error", "Not a regular file", "The file changed while it was read",
             "OpenSSL cannot provide this digest", "The name matches more than one file" })
        lines << unreadable_file_message(QStringLiteral("file.iso"), QString::fromLatin1(reason));
    return lines;
}

// What the result box says: the message and the lines of the about text.
QStringList result_lines()
{
    return QStringList { QCoreApplication::translate("HashCommands", NO_SUCH_ALGORITHM) }
    + about_text().split(u'\n');
}

// The room of a text: the control's own, or that of the same text in the source language where
// that is already wider; the info line and the result box have no rule that fits their text.
struct Measure {
    QString text;
    int width;
    int room;
};

} // namespace

// Every text of the window in every language, at each desktop font as the font rules fit it:
// each ends inside its control, or, on the info line and in the result box, where the source
// text's ends.
class TranslatedTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void texts_fit_data();
    void texts_fit();

private:
    QFont desktop;
};

void TranslatedTexts::initTestCase()
{
    desktop = QApplication::font();
    configure_application();
}

void TranslatedTexts::cleanup()
{
    install_translations(QLocale::c());
    QApplication::setFont(desktop);
}

void TranslatedTexts::texts_fit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QFont>("font");
    for (const char* language : LANGUAGES) {
        QTest::addRow("%s, Qt's default", language) << language << desktop;
        for (const PixelFont& row : DESKTOP_FONTS) {
            QFont font(QString::fromLatin1(row.family));
            font.setPixelSize(qRound(row.points * row.dots_per_inch / 72.0));
            QTest::addRow(
                "%s, %s %d at %d dpi", language, row.family, row.points, row.dots_per_inch)
                << language << font;
        }
    }
}

void TranslatedTexts::texts_fit()
{
    QFETCH(QString, language);
    QFETCH(QFont, font);
    QApplication::setFont(layout_font(font));
    // The source texts first, as the rooms of their translations.
    install_translations(QLocale::c());
    const QStringList source_info = info_lines();
    const QStringList source_result = result_lines();
    install_translations(QLocale(language));
    MainWindow root;
    QVERIFY(show_exposed(root));
    click(control(root, "hashedresultbox")); // brings up the copy notice
    QTRY_VERIFY(control(root, "copiedlabel")->isVisible());

    QList<Measure> measures;
    const auto width = [](const QWidget* widget, const QString& text) {
        return widget->fontMetrics().horizontalAdvance(text);
    };
    for (const char* name : { "btnopenfile", "btn", "btnhashfile" }) {
        const auto* button = control<QPushButton>(root, name);
        measures << Measure { button->text(), width(button, button->text()), button->width() };
    }
    // What "Kivo file" reads while it digests, in the same font.
    const auto* file_button = control<QPushButton>(root, "btnhashfile");
    const QString stop = layout::caption(layout::STOP);
    measures << Measure { stop, width(file_button, stop), file_button->width() };
    const auto* caption = control<QLabel>(root, "fileinfolabel");
    const QString file = caption->text().trimmed(); // spaces at the end show nothing
    measures << Measure { file, width(caption, file),
        control(root, "filelocationlabel")->x() - caption->x() };
    for (const char* name : { "filelocationlabel", "copiedlabel" }) {
        const auto* label = control<QLabel>(root, name);
        measures << Measure { label->text(), width(label, label->text()),
            label->contentsRect().width() };
    }
    auto* verdict = control<QLabel>(root, "verdictlabel");
    for (const Verdict& form : verdicts()) {
        show_fitting(*verdict, verdict_notices(form));
        measures << Measure { verdict->text(), width(verdict, verdict->text()),
            verdict->contentsRect().width() };
    }
    const auto no_wider_than_source = [&](const QWidget* widget, int room, const QStringList& texts,
                                          const QStringList& sources) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            measures << Measure { texts[i], width(widget, texts[i]),
                std::max(room, i < sources.size() ? width(widget, sources[i]) : room) };
    };
    const auto* info = control<QLabel>(root, "hashinfolabel");
    no_wider_than_source(info, info->contentsRect().width(), info_lines(), source_info);
    // The about text's lines against its widest line in the source language: the box breaks a
    // longer line within a word.
    const auto* box = control<QPlainTextEdit>(root, "hashedresultbox");
    const QStringList lines = result_lines();
    int widest = 0;
    for (const QString& line : source_result)
        widest = std::max(widest, width(box, line));
    no_wider_than_source(
        box, std::max(box->viewport()->width(), widest), lines, QStringList(lines.size(), {}));

    QStringList too_wide;
    for (const Measure& measure : measures)
        if (measure.width > measure.room)
            too_wide << QStringLiteral("\"%1\" needs %2 px and has %3")
                            .arg(measure.text)
                            .arg(measure.width)
                            .arg(measure.room);
    QVERIFY2(too_wide.isEmpty(), qPrintable(too_wide.join(QStringLiteral("; "))));
    for (const char* name : { "btnopenfile", "btn", "btnhashfile" }) {
        const QWidget* button = control(root, name);
        QVERIFY2(button->fontMetrics().height() <= button->height(),
            qPrintable(QStringLiteral("%1 is %2 px high, its text %3")
                           .arg(name)
                           .arg(button->height())
                           .arg(button->fontMetrics().height())));
    }
}

int main(int argc, char* argv[])
{
    if (argc >= 2 && qstrcmp(argv[1], TRANSLATED_TEXTS) == 0) {
        QApplication app(argc, argv);
        TranslatedTexts checks;
        argv[1] = argv[0]; // QTest takes its own options from what follows
        return QTest::qExec(&checks, argc - 1, argv + 1);
    }
    if (argc == 6 && qstrcmp(argv[1], WINDOW_CHECKS) == 0) {
        QApplication app(argc, argv);
        WindowTexts checks({ QString::fromUtf8(argv[2]), QByteArray(argv[3]).toInt() },
            qstrcmp(argv[4], "kept") == 0, qstrcmp(argv[5], "scaled") == 0);
        return QTest::qExec(&checks, 1, argv);
    }
    QCoreApplication app(argc, argv);
    TestFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fonts.moc"
