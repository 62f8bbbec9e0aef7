// SPDX-License-Identifier: MIT
// A press on the result box copies it with a line feed and shows the notice for 3 seconds after
// the most recent press; Space and the copy key on the focused box, and a screen reader's
// "Press", copy as a press does. The timing rows use the real timer, the window's at its 3000 ms
// and a bare notice at a tenth of it.
#include "window/about.h"
#include "window/application.h"
#include "window/copy_notice.h"
#include "window/main_window.h"
#include "window_helpers.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <chrono>
#include <optional>

namespace {

void press_result_box(MainWindow& root, QPoint at = {})
{
    const auto* box = control(root, "hashedresultbox");
    const QPoint point = at.isNull() ? centre_of(box) : box->mapTo(&root, at);
    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, point);
}

QString clipboard() { return QApplication::clipboard()->text(); }

// The copy notice pressed as the user presses the result box: the window's own at its real 3000
// ms, else one on a bare label at `visible_ms`, so that the rule is timed without waiting
// seconds.
class Notice {
public:
    explicit Notice(int visible_ms)
    {
        if (visible_ms == CopyNotice::VISIBLE.count()) {
            root.emplace();
            if (!show_exposed(*root))
                qFatal("the window did not show");
            label = control<QLabel>(*root, "copiedlabel");
        } else {
            bare.emplace(std::chrono::milliseconds(visible_ms));
            label = &bare->label;
        }
    }

    void press()
    {
        if (root)
            press_result_box(*root);
        else
            bare->notice.show();
    }

    bool shown() const { return label->isVisible(); }

private:
    struct Bare {
        explicit Bare(std::chrono::milliseconds visible)
            : notice(label, visible)
        {
        }
        QLabel label;
        CopyNotice notice;
    };

    std::optional<MainWindow> root;
    std::optional<Bare> bare;
    QLabel* label = nullptr;
};

} // namespace

class TestResultCopying : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void copies_what_the_box_holds();
    void press_copies_release_does_not();
    void no_caret_or_selection_left_behind();
    void keys_copy_as_a_press_does_data();
    void keys_copy_as_a_press_does();
    void screen_reader_presses_the_box();
    void notice_stays_its_time_after_the_latest_press_data();
    void notice_stays_its_time_after_the_latest_press();
    void presses_further_apart_show_the_notice_twice();
};

void TestResultCopying::initTestCase() { configure_application(); }

void TestResultCopying::copies_what_the_box_holds()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    press_result_box(root);
    QCOMPARE(clipboard(), QStringLiteral(" \n")); // the initial single space

    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, centre_of(control(root, "btn")));
    press_result_box(root, QPoint(380, 40)); // anywhere on the box, past the end of the text
    QCOMPARE(clipboard(),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"));

    QTest::mouseClick(
        root.windowHandle(), Qt::LeftButton, {}, centre_of(control(root, "other_button")));
    press_result_box(root);
    QCOMPARE(clipboard(), about_text() + "\n"); // all of it, not the three lines in view
}

void TestResultCopying::press_copies_release_does_not()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    auto* notice = control(root, "copiedlabel");
    const QPoint box = centre_of(control(root, "hashedresultbox"));

    QApplication::clipboard()->setText("elsewhere");
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, box);
    QCOMPARE(clipboard(), QStringLiteral("elsewhere"));
    QVERIFY(!notice->isVisible());

    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, box);
    QCOMPARE(clipboard(), QStringLiteral(" \n"));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->geometry().topLeft(), QPoint(110, 130));
    QCOMPARE(control<QLabel>(root, "copiedlabel")->text(), QStringLiteral("Copied to clipboard"));
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, box);
}

void TestResultCopying::no_caret_or_selection_left_behind()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    auto* box = control<QPlainTextEdit>(root, "hashedresultbox");
    QCOMPARE(box->viewport()->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(
        root.windowHandle(), Qt::LeftButton, {}, centre_of(control(root, "other_button")));
    // A drag across the text and a double click would select in an ordinary text box.
    const QPoint from = box->mapTo(&root, QPoint(10, 10));
    const QPoint to = box->mapTo(&root, QPoint(300, 40));
    QTest::mousePress(root.windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(root.windowHandle(), to);
    QTest::mouseRelease(root.windowHandle(), Qt::LeftButton, {}, to);
    QTest::mouseDClick(root.windowHandle(), Qt::LeftButton, {}, from);
    QVERIFY(!box->textCursor().hasSelection());
    QVERIFY(!box->hasFocus());
    QCOMPARE(clipboard(), about_text() + "\n");
}

void TestResultCopying::keys_copy_as_a_press_does_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
    // QKeySequence::Copy
    QTest::newRow("Ctrl+C") << Qt::Key_C << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Insert") << Qt::Key_Insert << Qt::KeyboardModifiers(Qt::ControlModifier);
}

// With the about text in the box, whose first lines show: Space copies rather than pages down.
void TestResultCopying::keys_copy_as_a_press_does()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    MainWindow root;
    QVERIFY(show_active(root));
    auto* box = control<QPlainTextEdit>(root, "hashedresultbox");
    click(control(root, "other_button"));
    box->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText("elsewhere");

    QTest::keyClick(root.windowHandle(), key, modifiers);
    QCOMPARE(clipboard(), about_text() + "\n");
    QVERIFY(control(root, "copiedlabel")->isVisible());
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    QVERIFY(box->hasFocus());
    QVERIFY(!box->textCursor().hasSelection());
}

void TestResultCopying::screen_reader_presses_the_box()
{
    MainWindow root;
    QVERIFY(show_active(root));
    QWidget* box = control(root, "hashedresultbox");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
        QStringList { "Space" });
    // Read as the text field it is.
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().readOnly);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 1);
    QCOMPARE(text->text(0, 1), QStringLiteral(" "));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral(" "));

    QApplication::clipboard()->setText("elsewhere");
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clipboard(), QStringLiteral(" \n"));
    QVERIFY(control(root, "copiedlabel")->isVisible());
    QCOMPARE(QApplication::focusWidget(), control(root, "hashtext")); // a press, not a focus move
}

void TestResultCopying::notice_stays_its_time_after_the_latest_press_data()
{
    QTest::addColumn<int>("visible_ms");
    QTest::newRow("the window's, 3000 ms") << 3000;
    QTest::newRow("one of 300 ms, on a bare label") << 300;
}

// Two presses two thirds of the notice's time apart: it stays up for the second press's whole
// time, however the first press's would have ended.
void TestResultCopying::notice_stays_its_time_after_the_latest_press()
{
    QFETCH(int, visible_ms);
    Notice notice(visible_ms);
    QElapsedTimer clock;

    notice.press();
    QTest::qWait(visible_ms * 2 / 3);
    clock.start(); // before the press, so a slow press can only lengthen the measured time
    notice.press();
    // A busy machine only makes the measured time longer.
    QTRY_VERIFY_WITH_TIMEOUT(!notice.shown(), visible_ms * 2);
    QVERIFY2(
        clock.elapsed() >= visible_ms * 29 / 30, "hidden before its time after the latest press");
}

// Presses further apart than the notice's time show it twice, with a gap between.
void TestResultCopying::presses_further_apart_show_the_notice_twice()
{
    constexpr int visible_ms = 300;
    Notice notice(visible_ms);

    notice.press();
    QVERIFY(notice.shown());
    QTRY_VERIFY_WITH_TIMEOUT(!notice.shown(), visible_ms * 4 / 3);
    QTest::qWait(visible_ms / 4);
    QVERIFY(!notice.shown()); // the gap between the two
    notice.press();
    QVERIFY(notice.shown());
}

QTEST_MAIN(TestResultCopying)
#include "test_result_copying.moc"
