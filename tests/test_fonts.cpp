// SPDX-License-Identifier: MIT
// Desktop fonts in the fixed layout. Each row sets up a desktop's font the way that desktop does
// (GNOME through Qt's GTK platform theme and GTK's settings.ini, KDE through kdeglobals, or none
// at all), then starts this program again in that setting, on the X11 platform of its own Xvfb:
// there WindowTexts checks the real window as a user sees it.
#include "files.h"
#include "processes.h"
#include "window/application.h"
#include "window/main_window.h"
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

int main(int argc, char* argv[])
{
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
