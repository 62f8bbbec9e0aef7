// SPDX-License-Identifier: MIT
// The window's own title bar: dragging, hover, the focus, "?" and "x", with presses sent through
// the window so that Qt's hit-testing decides which control gets them.
#include "desktop/platform.h"
#include "focus_marks.h"
#include "window/about.h"
#include "window/application.h"
#include "window/main_window.h"
#include "window_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Moves the pointer, with whatever buttons are held, to `screen` in screen coordinates.
void move_pointer_to(QWidget& root, QPoint screen)
{
    // QTest::mouseMove on the window handle takes window coordinates, so the screen point is
    // shifted by the window's position. With a button still held, each move drives the drag.
    QTest::mouseMove(root.windowHandle(), screen - root.pos());
}

QColor colour_at(QWidget* widget, QPoint point)
{
    // grab() renders the widget into a pixmap, so the colour is read from Qt's own painting and
    // not from the screen.
    return widget->grab().toImage().pixelColor(point);
}

// The enter and leave events that Qt sends when the pointer crosses the button's edge.
void enter(QWidget* button)
{
    // The button's centre stands for every position in the event. It is sent straight to the
    // button, so the hover look changes without moving the real pointer.
    const QPointF inside = QRectF(button->rect()).center();
    QEnterEvent event(inside, inside, button->mapToGlobal(inside));
    QApplication::sendEvent(button, &event);
}

void leave(QWidget* button)
{
    // A bare Leave event undoes the hover that enter() set.
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(button, &event);
}

} // namespace

// Presses go to root.windowHandle() with window coordinates, so Qt's hit-testing picks the
// receiving widget. Each new window is shown at (200, 200) on the screen, which the drag
// arithmetic below relies on.
class TestTitleBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drag_from_empty_part_moves_window();
    void press_on_title_or_button_does_not_drag_data();
    void press_on_title_or_button_does_not_drag();
    void release_ends_the_move();
    void hovered_button_is_an_orange_block();
    void focus_shows_apart_from_hover_data();
    void focus_shows_apart_from_hover();
    void space_presses_about();
    void space_presses_close();
    void about_text_shape();
    void about_replaces_result_and_blanks_info();
    void close_ends_the_event_loop_data();
    void close_ends_the_event_loop();
};

void TestTitleBar::initTestCase() { configure_application(); }

void TestTitleBar::drag_from_empty_part_moves_window()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    // (200, 10) in the window is an empty part of the title bar. It is (400, 210) on the screen
    // with the window at (200, 200).
    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, QPoint(200, 10));

    move_pointer_to(root, QPoint(450, 240)); // pressed at (400, 210) on the screen
    // The window keeps the pressed point under the pointer: (450, 240) − (200, 10) = (250, 230).
    QCOMPARE(root.pos(), QPoint(250, 230));
    move_pointer_to(root, QPoint(150, 4)); // partly off the top-left corner
    // (150, 4) − (200, 10) = (−50, −6), so the move is not clamped to the screen.
    QCOMPARE(root.pos(), QPoint(-50, -6));
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, QPoint(200, 10));
}

void TestTitleBar::press_on_title_or_button_does_not_drag_data()
{
    // Object names of the title text and the two title-bar buttons. A press on any of them must
    // not start a drag.
    QTest::addColumn<QString>("name");
    QTest::newRow("title text") << "title_label";
    QTest::newRow("about button") << "other_button";
    QTest::newRow("close button") << "close_button";
}

void TestTitleBar::press_on_title_or_button_does_not_drag()
{
    QFETCH(QString, name);
    MainWindow root;
    QVERIFY(show_exposed(root));
    // centre_of gives the control's centre in window coordinates, as the window-handle press
    // needs.
    const QPoint pressed = centre_of(control(root, name.toLatin1().constData()));
    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, pressed);
    // Two moves are sent, so a drag that starts only on a later motion would still show.
    move_pointer_to(root, QPoint(300, 300));
    move_pointer_to(root, QPoint(350, 420));
    // (200, 200) is where the window was shown, so the window has not moved.
    QCOMPARE(root.pos(), QPoint(200, 200));
    // Released away from the button, so nothing is clicked.
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, QPoint(150, 220));
    // A click needs its press and release on the same button, so "x" did not fire and the window
    // is still open.
    QVERIFY(root.isVisible());
}

void TestTitleBar::release_ends_the_move()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, QPoint(200, 10));
    move_pointer_to(root, QPoint(410, 220));
    // (410, 220) − (200, 10) = (210, 210).
    QCOMPARE(root.pos(), QPoint(210, 210));
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, QPoint(200, 10));

    move_pointer_to(root, QPoint(500, 500)); // no button held
    // Once released, motion without a held button leaves the window where it is.
    QCOMPARE(root.pos(), QPoint(210, 210));

    // A new press records a new offset: (100, 5) within the bar.
    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, QPoint(100, 5));
    move_pointer_to(root, QPoint(400, 300));
    // (400, 300) − (100, 5) = (300, 295). The earlier (200, 10) offset was dropped at the release.
    QCOMPARE(root.pos(), QPoint(300, 295));
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, QPoint(100, 5));
}

void TestTitleBar::hovered_button_is_an_orange_block()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    auto* button = control(root, "other_button");
    // (1, 1) lies just inside the edge, on the background and clear of the caption. #222 is the
    // idle background.
    const QPoint corner(1, 1);
    QCOMPARE(colour_at(button, corner), QColor("#222"));

    enter(button);
    QCOMPARE(colour_at(button, corner), QColor("orange"));
    const QImage hovered = button->grab().toImage();
    // Every pixel, the caption's included, must be orange, so the hovered button reads as one
    // solid block.
    for (int y = 0; y < hovered.height(); ++y) {
        for (int x = 0; x < hovered.width(); ++x)
            QCOMPARE(hovered.pixelColor(x, y), QColor("orange")); // the caption is orange too
    }

    leave(button);
    QCOMPARE(colour_at(button, corner), QColor("#222"));
}

void TestTitleBar::focus_shows_apart_from_hover_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("about button") << "other_button";
    QTest::newRow("close button") << "close_button";
}

// The focused button keeps its caption, so it never looks like the hovered orange block; and
// the focus still shows on the block while the pointer is over it.
void TestTitleBar::focus_shows_apart_from_hover()
{
    QFETCH(QString, name);
    MainWindow root;
    // The window is made active because setFocus on a widget of an inactive window only takes
    // effect once the window becomes active.
    QVERIFY(show_active(root));
    auto* button = control(root, name.toLatin1().constData());
    enter(button);
    // The hovered look is kept before the button takes focus, for comparison with the focused
    // look.
    const QImage hovered = button->grab().toImage();
    leave(button);
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(button->grab().toImage() != hovered);
    // The corner stays the idle #222, so focus alone never paints the orange background.
    QCOMPARE(colour_at(button, QPoint(1, 1)), QColor("#222"));

    enter(button);
    // mapTo(&root, QPoint()) is the button's top-left in window coordinates, so the mark must stay
    // within the button. It must also reach at least 3 on both of its contrast measures.
    const FocusMark mark = focus_mark(root, button);
    QVERIFY2(!mark.pixels.isEmpty(), "no focus mark on the hovered button");
    QVERIFY(QRect(button->mapTo(&root, QPoint()), button->size()).contains(mark.bounds));
    QVERIFY(mark.against_unfocused >= 3);
    QVERIFY(mark.against_surroundings >= 3);
    leave(button);
}

void TestTitleBar::space_presses_about()
{
    MainWindow root;
    QVERIFY(show_active(root));
    control(root, "other_button")->setFocus(Qt::TabFocusReason);
    // The key goes to the window and from there to the focused button, as a real key press would.
    QTest::keyClick(root.windowHandle(), Qt::Key_Space);
    QCOMPARE(control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText(), about_text());
    // Focus stays on "?" after the about text appears.
    QCOMPARE(QApplication::focusWidget(), control(root, "other_button"));
}

void TestTitleBar::space_presses_close()
{
    MainWindow root;
    QVERIFY(show_active(root));
    control(root, "close_button")->setFocus(Qt::TabFocusReason);
    // The key press is queued so that it runs inside exec(). "x" ends the event loop, and the loop
    // must be running for exec() to return.
    QTimer::singleShot(0, &root, [&root] { QTest::keyClick(root.windowHandle(), Qt::Key_Space); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); }); // a guard, should "x" fail
    // exec() returns 0 when the close ends the loop, and 1 if the guard fires first.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!root.isVisible());
}

void TestTitleBar::about_text_shape()
{
    const QStringList lines = about_text().split(u'\n');
    // 57 lines: the three checked here plus the 54 lines of ABOUT_TRAILER checked last.
    QCOMPARE(lines.size(), 57);
    QCOMPARE(lines[0], QStringLiteral("Kivo v1.1"));
    QCOMPARE(lines[1], QString::fromLatin1(PROJECT_PAGE));
    QCOMPARE(lines[2], QStringLiteral(" "));
    QVERIFY(!lines.back().isEmpty()); // no line feed after the last line
    QCOMPARE(QString::fromUtf8(ABOUT_TRAILER).split(u'\n').size(), 54);
}

void TestTitleBar::about_replaces_result_and_blanks_info()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    auto* hashtext = control<QPlainTextEdit>(root, "hashtext");
    auto* result = control<QPlainTextEdit>(root, "hashedresultbox");
    auto* info = control<QLabel>(root, "hashinfolabel");
    // Digesting "abc" first fills the result and the info line, so the about click has something
    // to replace.
    hashtext->setPlainText("abc");
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, centre_of(control(root, "btn")));
    QVERIFY(!info->text().isEmpty());

    const QPoint about = centre_of(control(root, "other_button"));
    // The about text replaces the result and blanks the info line. It leaves the input text and
    // the algorithm as they were.
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, about);
    QCOMPARE(result->toPlainText(), about_text());
    QCOMPARE(info->text(), QString());
    QCOMPARE(hashtext->toPlainText(), QStringLiteral("abc"));
    QCOMPARE(control<QComboBox>(root, "combo")->currentText(), QStringLiteral("sha256"));
    QCOMPARE(result->verticalScrollBar()->value(), 0); // shown from its first line

    // A second click keeps the about text rather than toggling it away.
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, about);
    QCOMPARE(result->toPlainText(), about_text());

    // Digesting again gives the SHA-256 of "abc" once more, since the input and the combo were
    // untouched.
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, centre_of(control(root, "btn")));
    QCOMPARE(result->toPlainText(),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

void TestTitleBar::close_ends_the_event_loop_data()
{
    QTest::addColumn<bool>("by_window_system"); // else by "x"
    QTest::addColumn<bool>("teardown_unsafe"); // as on Wayland: the window is left as it is
    // The rows cover all four pairings of how the window is closed and whether
    // end_event_loop_on_close is used.
    QTest::newRow("\"x\"") << false << false;
    QTest::newRow("the window system's close") << true << false;
    QTest::newRow("\"x\", teardown unsafe") << false << true;
    QTest::newRow("the window system's close, teardown unsafe") << true << true;
}

void TestTitleBar::close_ends_the_event_loop()
{
    QFETCH(bool, by_window_system);
    QFETCH(bool, teardown_unsafe);
    MainWindow root;
    // With end_event_loop_on_close the loop ends on close while the window is left as it is. The
    // final check expects it to be still visible.
    if (teardown_unsafe)
        end_event_loop_on_close(root);
    QVERIFY(show_exposed(root));
    // The about text is put up first, so the close happens with it in the result box.
    QTest::mouseClick(
        root.windowHandle(), Qt::LeftButton, {}, centre_of(control(root, "other_button")));
    const QPoint close = centre_of(control(root, "close_button"));
    // Queued to run inside exec() below. The window-system case closes the QWindow directly,
    // without going through the "x" button.
    QTimer::singleShot(0, &root, [&root, close, by_window_system] {
        if (by_window_system)
            root.windowHandle()->close();
        else
            QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, close);
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); }); // a guard, should "x" fail
    QCOMPARE(QApplication::exec(), 0);
    // The window stays visible exactly when teardown is left undone.
    QCOMPARE(root.isVisible(), teardown_unsafe);
}

QTEST_MAIN(TestTitleBar)
#include "test_title_bar.moc"
