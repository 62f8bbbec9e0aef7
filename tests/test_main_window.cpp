// SPDX-License-Identifier: MIT
// The window: its controls at their places, the start-up state, the input field and the
// drop-down box, the keyboard focus and its marks, and the buttons driving the commands on the
// real widgets.
#include "digest/algorithms.h"
#include "digest/digest.h"
#include "focus_marks.h"
#include "window/application.h"
#include "window/main_window.h"
#include "window/text_field.h"
#include "window_helpers.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

namespace {

QString digest_of(const QString& text, const char* algorithm)
{
    return QString::fromStdString(hash_it(text.toStdString(), *find_algorithm(algorithm)).digest);
}

// A base64 body without its line breaks: no space to break at, and varied glyphs.
QString unbroken_line(qsizetype length)
{
    static const QString alphabet
        = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QString line(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        line[i] = alphabet[(i * 37 + i / 64) % alphabet.size()];
    return line;
}

void paste(QWidget* field, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// A key pressed and released as the platform delivers it: to the window, which hands it to the
// control with the focus, or to the open list.
void press_key(QWidget& root, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(root.windowHandle(), key, modifiers);
}

QString focus_name()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// The stops of Tab in reading order, from the input field on; Shift+Tab takes them backwards.
const QStringList TAB_STOPS { "combo", "btnhashfile", "btn", "hashedresultbox", "other_button",
    "close_button", "btnopenfile", "hashtext" };

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void start_up_state();
    void control_places_data();
    void control_places();
    void later_controls_lie_above_earlier_ones();
    void drop_down_list_order();
    void typed_name_stays_as_typed();
    void choice_from_list_returns_to_input();
    void choice_from_list_by_keyboard_data();
    void choice_from_list_by_keyboard();
    void closed_box_keeps_the_focus_data();
    void closed_box_keeps_the_focus();
    void leaving_the_box_is_no_choice_data();
    void leaving_the_box_is_no_choice();
    void focus_cycle_data();
    void focus_cycle();
    void focus_marks_data();
    void focus_marks();
    void focus_leaves_no_trace();
    void digested_text_is_exactly_what_was_typed_data();
    void digested_text_is_exactly_what_was_typed();
    void frame_markers_come_in_every_way_data();
    void frame_markers_come_in_every_way();
    void return_and_tab_type_into_the_field();
    void buttons_show_messages();
    void markup_shows_as_text();
    void long_digest_wraps_inside_the_box();
    void long_text_outside_the_basic_plane();
    void long_line_wraps_and_scrolls_data();
    void long_line_wraps_and_scrolls();
    void accessible_roles_and_names_data();
    void accessible_roles_and_names();
};

void TestMainWindow::initTestCase()
{
    configure_application();
    // A caret that does not blink, so that grabbed images hold it still.
    QApplication::setCursorFlashTime(0);
}

void TestMainWindow::start_up_state()
{
    MainWindow root;
    QVERIFY(show_active(root));

    QCOMPARE(root.geometry(), QRect(200, 200, 400, 240));
    QVERIFY(root.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText(), QStringLiteral(" "));
    QCOMPARE(
        control<QLabel>(root, "filelocationlabel")->text(), QStringLiteral("No file selected."));
    QCOMPARE(control<QLabel>(root, "fileinfolabel")->text(), QStringLiteral("File: "));
    QCOMPARE(control<QLabel>(root, "hashinfolabel")->text(), QString());
    QCOMPARE(control<QComboBox>(root, "combo")->currentText(), QStringLiteral("sha256"));
    QVERIFY(!control(root, "copiedlabel")->isVisible());
    QCOMPARE(QApplication::focusWidget(), control(root, "hashtext"));

    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QCOMPARE(control<QPlainTextEdit>(root, "hashtext")->toPlainText(), QStringLiteral("typed"));
}

void TestMainWindow::control_places_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // a height of 0 stands for the control's natural height
    QTest::newRow("grey frame") << "btndummy1" << QRect(9, 61, 382, 60);
    QTest::newRow("separator") << "btndummy2" << QRect(0, 23, 400, 1);
    QTest::newRow("bottom edge") << "btndummy3" << QRect(0, 239, 400, 1);
    QTest::newRow("top edge") << "btndummy4" << QRect(0, 0, 400, 1);
    QTest::newRow("left edge") << "btndummy5" << QRect(0, 0, 1, 250);
    QTest::newRow("right edge") << "btndummy6" << QRect(399, 0, 1, 250);
    QTest::newRow("input field") << "hashtext" << QRect(10, 62, 380, 0);
    QTest::newRow("drop-down box") << "combo" << QRect(10, 130, 70, 0);
    QTest::newRow("open") << "btnopenfile" << QRect(330, 34, 60, 18);
    QTest::newRow("Kivo text") << "btn" << QRect(330, 130, 60, 18);
    QTest::newRow("Kivo file") << "btnhashfile" << QRect(260, 130, 60, 18);
    QTest::newRow("result box") << "hashedresultbox" << QRect(6, 174, 390, 0);
    QTest::newRow("File caption") << "fileinfolabel" << QRect(10, 34, 40, 0);
    QTest::newRow("path line") << "filelocationlabel" << QRect(41, 34, 280, 0);
    QTest::newRow("info line") << "hashinfolabel" << QRect(10, 158, 380, 0);
    QTest::newRow("copy notice") << "copiedlabel" << QRect(110, 130, 114, 0);
    QTest::newRow("clipboard verdict") << "verdictlabel" << QRect(84, 130, 172, 0);
}

void TestMainWindow::control_places()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    MainWindow root;
    const QWidget* widget = control(root, name.toLatin1().constData());
    QCOMPARE(widget->parentWidget(), &root);
    QCOMPARE(widget->pos(), place.topLeft());
    QCOMPARE(widget->width(), place.width());
    if (place.height() > 0)
        QCOMPARE(widget->height(), place.height());
    else
        QVERIFY(widget->height() > 0);
}

void TestMainWindow::later_controls_lie_above_earlier_ones()
{
    MainWindow root;
    QStringList stacking; // Qt keeps siblings from bottom to top
    for (const QObject* child : root.children()) {
        if (child->isWidgetType())
            stacking << child->objectName();
    }
    QCOMPARE(stacking,
        QStringList({ "title_bar", "window", "btndummy1", "btndummy2", "btndummy3", "btndummy4",
            "btndummy5", "btndummy6", "hashtext", "combo", "algorithmlabel", "btnopenfile", "btn",
            "btnhashfile", "hashedresultbox", "fileinfolabel", "filelocationlabel", "hashinfolabel",
            "progressline", "announcer", "copiedlabel", "verdictlabel" }));
}

void TestMainWindow::drop_down_list_order()
{
    MainWindow root;
    const auto* combo = control<QComboBox>(root, "combo");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items,
        QStringList({ "blake2b", "blake2s", "md5", "sha1", "sha224", "sha256", "sha384", "sha3_224",
            "sha3_256", "sha3_384", "sha3_512", "sha512" }));
}

void TestMainWindow::typed_name_stays_as_typed()
{
    MainWindow root;
    QVERIFY(show_active(root));
    auto* combo = control<QComboBox>(root, "combo");
    QSignalSpy choices(combo, &QComboBox::activated);
    combo->lineEdit()->setFocus();

    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "sha"); // no completion to "sha1"
    QCOMPARE(combo->currentText(), QStringLiteral("sha"));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "Sha3_256");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QCOMPARE(combo->currentText(), QStringLiteral("Sha3_256")); // case kept
    QCOMPARE(combo->count(), 12); // nothing added to the list
    QCOMPARE(choices.count(), 0);
    QCOMPARE(QApplication::focusWidget(), combo);
}

void TestMainWindow::choice_from_list_returns_to_input()
{
    MainWindow root;
    QVERIFY(show_active(root));
    auto* combo = control<QComboBox>(root, "combo");
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const int name_width = list->sizeHintForIndex(list->model()->index(row, 0)).width();
        QVERIFY2(name_width <= list->viewport()->width(), "a name shows shortened in the list");
    }
    const QModelIndex md5 = list->model()->index(2, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(md5).center());

    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(combo->currentText(), QStringLiteral("md5"));
    QTRY_COMPARE(QApplication::focusWidget(), control(root, "hashtext"));
    QVERIFY(!combo->lineEdit()->hasSelectedText());
}

void TestMainWindow::choice_from_list_by_keyboard_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Alt+Down") << Qt::Key_Down << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("F4") << Qt::Key_F4 << Qt::KeyboardModifiers();
}

// The keys that open the list, then Down and Return in it: a choice, as a click on the entry.
void TestMainWindow::choice_from_list_by_keyboard()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    MainWindow root;
    QVERIFY(show_active(root));
    auto* combo = control<QComboBox>(root, "combo");
    combo->setFocus(Qt::TabFocusReason);

    press_key(root, key, modifiers);
    QTRY_VERIFY(combo->view()->isVisible());
    press_key(root, Qt::Key_Down);
    press_key(root, Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->currentText(), QStringLiteral("sha384"));
    QTRY_COMPARE(focus_name(), QStringLiteral("hashtext"));
    QVERIFY(!combo->lineEdit()->hasSelectedText());
}

void TestMainWindow::closed_box_keeps_the_focus_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("name");
    // The list, around the default: ... sha224, sha256, sha384 ...
    QTest::newRow("Down") << "Down"
                          << "sha384";
    QTest::newRow("Up") << "Up"
                        << "sha224";
    QTest::newRow("Page Down") << "PageDown"
                               << "sha384";
    QTest::newRow("wheel turned down") << "wheel"
                                       << "sha384";
    QTest::newRow("name typed in full, then Return") << "md5 Return"
                                                     << "md5";
}

// Steps on the closed box and a typed name are not choices from the list: the focus stays on
// the box, so that the next key steps on.
void TestMainWindow::closed_box_keeps_the_focus()
{
    QFETCH(QString, input);
    QFETCH(QString, name);
    MainWindow root;
    QVERIFY(show_active(root));
    auto* combo = control<QComboBox>(root, "combo");
    combo->setFocus(Qt::TabFocusReason);

    if (input == "Down") {
        press_key(root, Qt::Key_Down);
    } else if (input == "Up") {
        press_key(root, Qt::Key_Up);
    } else if (input == "PageDown") {
        press_key(root, Qt::Key_PageDown);
    } else if (input == "wheel") {
        const QPointF inside = QRectF(combo->rect()).center();
        QWheelEvent wheel(inside, combo->mapToGlobal(inside), {}, QPoint(0, -120), Qt::NoButton, {},
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
    } else {
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "md5");
        press_key(root, Qt::Key_Return);
    }
    QCOMPARE(combo->currentText(), name);
    QCOMPARE(focus_name(), QStringLiteral("combo"));
    QVERIFY(!combo->view()->isVisible());
}

void TestMainWindow::leaving_the_box_is_no_choice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("list_closed"); // the list opened and closed with Escape before
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("reached");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    QTest::newRow("a name from the list, Tab")
        << "md5" << false << Qt::Key_Tab << none << "btnhashfile";
    QTest::newRow("a name not in the list, Tab")
        << "md6" << false << Qt::Key_Tab << none << "btnhashfile";
    QTest::newRow("a name from the list, Ctrl+Tab")
        << "sha1" << false << Qt::Key_Tab << ctrl << "btnhashfile";
    QTest::newRow("a name from the list, Shift+Tab")
        << "md5" << false << Qt::Key_Backtab << shift << "hashtext";
    QTest::newRow("a name from the list, the list closed with Escape, Tab")
        << "md5" << true << Qt::Key_Tab << none << "btnhashfile";
}

// A name typed in the box, then a key that moves the focus on: Qt reports the name as a choice
// when it is in the list, yet the focus goes where the key takes it, and the name stays.
void TestMainWindow::leaving_the_box_is_no_choice()
{
    QFETCH(QString, typed);
    QFETCH(bool, list_closed);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, reached);
    MainWindow root;
    QVERIFY(show_active(root));
    auto* combo = control<QComboBox>(root, "combo");
    press_key(root, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(focus_name(), QStringLiteral("combo"));

    for (const QChar c : typed)
        QTest::keyClick(root.windowHandle(), c.toLatin1());
    if (list_closed) {
        press_key(root, Qt::Key_F4);
        QTRY_VERIFY(combo->view()->isVisible());
        press_key(root, Qt::Key_Escape);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(focus_name(), QStringLiteral("combo"));
    }
    press_key(root, key, modifiers);
    QCOMPARE(focus_name(), reached);
    QCOMPARE(combo->currentText(), typed);
}

void TestMainWindow::focus_cycle_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Qt::KeyboardModifiers>("in_input_field"); // where Tab alone is a character
    QTest::addColumn<QStringList>("stops");
    QStringList backwards(TAB_STOPS.rbegin() + 1, TAB_STOPS.rend());
    backwards << "hashtext";
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    // The X server sends Shift+Tab as Backtab, with Shift held.
    QTest::newRow("Tab, Ctrl+Tab out of the input field")
        << Qt::Key_Tab << none << ctrl << TAB_STOPS;
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << shift << shift << backwards;
    QTest::newRow("Shift+Tab, Ctrl+Shift+Tab out of the input field")
        << Qt::Key_Backtab << shift << (ctrl | shift) << backwards;
    QTest::newRow("Ctrl+Tab from every control") << Qt::Key_Tab << ctrl << ctrl << TAB_STOPS;
    QTest::newRow("Ctrl+Shift+Tab from every control")
        << Qt::Key_Backtab << (ctrl | shift) << (ctrl | shift) << backwards;
}

// Round the whole window from the input field and back to it, one key at a time. Clicks on the
// buttons and the result box before leave the focus in the input field.
void TestMainWindow::focus_cycle()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Qt::KeyboardModifiers, in_input_field);
    QFETCH(QStringList, stops);
    MainWindow root;
    QVERIFY(show_active(root));
    for (const char* name : { "btn", "btnhashfile", "hashedresultbox", "other_button" })
        click(control(root, name));
    QCOMPARE(focus_name(), QStringLiteral("hashtext"));

    QStringList reached;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        press_key(root, key, focus_name() == "hashtext" ? in_input_field : modifiers);
        reached << focus_name();
    }
    QCOMPARE(reached, stops);
    QCOMPARE(exact_text(*control<QPlainTextEdit>(root, "hashtext")), QString()); // no tab typed
}

void TestMainWindow::focus_marks_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("\"?\": a bar under the caption") << "other_button";
    QTest::newRow("\"x\": a bar under the caption") << "close_button";
    QTest::newRow("open: an orange ring around it") << "btnopenfile";
    QTest::newRow("input field: its caret") << "hashtext";
    QTest::newRow("drop-down box: its caret") << "combo";
    QTest::newRow("Kivo file: an orange ring around it") << "btnhashfile";
    QTest::newRow("Kivo text: an orange ring around it") << "btn";
    QTest::newRow("result box: an orange ring") << "hashedresultbox";
}

// Each control's focus mark, read from the window as grabbed with and without the focus: drawn
// on that control or on the bare panel just around it, and at least 3:1 in WCAG contrast both
// against how the same pixels look without the focus and against the pixels around it.
void TestMainWindow::focus_marks()
{
    QFETCH(QString, name);
    MainWindow root;
    QVERIFY(show_active(root));
    QWidget* focused = control(root, name.toLatin1().constData());
    if (name == "combo") // the caret after the name would touch its last glyph
        control<QComboBox>(root, "combo")->setEditText(QString());

    const FocusMark mark = focus_mark(root, focused);
    QVERIFY2(!mark.pixels.isEmpty(), "no focus mark");
    const QRect place(focused->mapTo(&root, QPoint()), focused->size());
    QVERIFY2(place.adjusted(-4, -4, 4, 4).contains(mark.bounds), "a focus mark away from it");
    for (const QObject* child : root.children()) {
        const auto* other = qobject_cast<const QWidget*>(child);
        if (!other || !other->isVisible() || other == focused || other->isAncestorOf(focused)
            || other->objectName() == "window")
            continue;
        for (const QPoint p : mark.pixels)
            QVERIFY2(place.contains(p) || !other->geometry().contains(p),
                qPrintable("the focus changes the look of " + other->objectName()));
    }
    qInfo("%s: %lld pixels in %dx%d; contrast %.2f:1 with the unfocused look, %.2f:1 with its "
          "surroundings",
        QTest::currentDataTag(), static_cast<long long>(mark.pixels.size()), mark.bounds.width(),
        mark.bounds.height(), mark.against_unfocused, mark.against_surroundings);
    QVERIFY(mark.against_unfocused >= 3);
    QVERIFY(mark.against_surroundings >= 3);
}

// After a round of the window the focus is back in the input field, and every control looks
// exactly as it did at start-up.
void TestMainWindow::focus_leaves_no_trace()
{
    MainWindow root;
    QVERIFY(show_active(root));
    const QImage start = root.grab().toImage();
    press_key(root, Qt::Key_Tab, Qt::ControlModifier);
    for (qsizetype i = 1; i < TAB_STOPS.size(); ++i)
        press_key(root, Qt::Key_Tab);
    press_key(root, Qt::Key_Backtab, Qt::ShiftModifier);
    press_key(root, Qt::Key_Tab);
    QCOMPARE(focus_name(), QStringLiteral("hashtext"));
    QVERIFY(root.grab().toImage() == start);
}

void TestMainWindow::digested_text_is_exactly_what_was_typed_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("digested");
    QTest::newRow("no-break space")
        << QString::fromUtf8("a\u00a0b") << QString::fromUtf8("a\u00a0b");
    QTest::newRow("tab") << "a\tb"
                         << "a\tb";
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    QTest::newRow("beyond the BMP") << clef << clef;
    QTest::newRow("two lines") << "one\ntwo"
                               << "one\ntwo";
    QTest::newRow("carriage return and line feed") << "one\r\ntwo"
                                                   << "one\ntwo";
    QTest::newRow("final line break") << "end\n"
                                      << "end\n";
    QTest::newRow("empty") << ""
                           << "";
    // Qt's text document takes these two for the start and end of a frame.
    const QString markers = QString::fromUtf8("a\uFDD0b\uFDD1c");
    QTest::newRow("frame markers") << markers << markers;
    const QString marker_lines = QString::fromUtf8("\uFDD0\n\uFDD1\uFDD0\n");
    QTest::newRow("frame markers and line breaks") << marker_lines << marker_lines;
    const QString object = QString::fromUtf8("a\uFFFCb");
    QTest::newRow("object replacement character") << object << object;
}

void TestMainWindow::digested_text_is_exactly_what_was_typed()
{
    QFETCH(QString, pasted);
    QFETCH(QString, digested);
    MainWindow root;
    QVERIFY(show_active(root));
    paste(control(root, "hashtext"), pasted);
    click(control(root, "btn"));
    QCOMPARE(control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText(),
        digest_of(digested, "sha256"));
}

void TestMainWindow::frame_markers_come_in_every_way_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("pasted") << "paste";
    QTest::newRow("dropped") << "drop";
    QTest::newRow("committed by an input method") << "input method";
    QTest::newRow("typed") << "keys";
}

// Whichever way U+FDD0 and U+FDD1 come in, the field holds them as they came, undoes and redoes
// their coming as one step, gives them back on copying, and text typed beside them stays itself.
void TestMainWindow::frame_markers_come_in_every_way()
{
    QFETCH(QString, way);
    MainWindow root;
    QVERIFY(show_active(root));
    auto* hashtext = control<QPlainTextEdit>(root, "hashtext");
    // With a no-break space, which Qt's own copying turned into a plain space.
    const QString text = QString::fromUtf8("a\uFDD0b\uFDD1\u00a0");
    if (way == "paste") {
        paste(hashtext, text);
    } else if (way == "drop") {
        QMimeData data;
        data.setText(text);
        const QPoint point = centre_of(hashtext);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(root.windowHandle(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(point, actions, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(root.windowHandle(), &drop);
        QVERIFY(drop.isAccepted());
    } else if (way == "input method") {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(hashtext, &commit);
    } else {
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, hashtext, Qt::Key_unknown, character, {});
    }
    QCOMPARE(exact_text(*hashtext), text);

    if (way != "keys") { // typing comes undone character by character
        QTest::keyClick(hashtext, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(exact_text(*hashtext), QString());
        QTest::keyClick(hashtext, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(exact_text(*hashtext), text);
    }
    hashtext->moveCursor(QTextCursor::End);
    QTest::sendKeyEvent(QTest::Click, hashtext, Qt::Key_unknown, QChar(0xFFFC), {});
    QTest::keyClicks(hashtext, "c");
    const QString typed = text + QChar(0xFFFC) + "c";
    QCOMPARE(exact_text(*hashtext), typed);

    hashtext->selectAll();
    QTest::keyClick(hashtext, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), typed);
    click(control(root, "btn"));
    QCOMPARE(control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText(),
        digest_of(typed, "sha256"));
}

void TestMainWindow::return_and_tab_type_into_the_field()
{
    MainWindow root;
    QVERIFY(show_active(root));
    auto* hashtext = control<QPlainTextEdit>(root, "hashtext");
    QTest::keyClicks(hashtext, "a");
    QTest::keyClick(hashtext, Qt::Key_Tab);
    QTest::keyClick(hashtext, Qt::Key_Return);
    QTest::keyClicks(hashtext, "b");
    QTest::keyClick(hashtext, Qt::Key_Return, Qt::ShiftModifier); // a line break all the same
    QTest::keyClicks(hashtext, "c");
    QCOMPARE(exact_text(*hashtext), QStringLiteral("a\t\nb\nc"));
    QCOMPARE(QApplication::focusWidget(), hashtext);

    click(control(root, "btn")); // a click leaves the focus where the typing was
    QCOMPARE(control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText(),
        digest_of("a\t\nb\nc", "sha256"));
    QCOMPARE(control<QLabel>(root, "hashinfolabel")->text(),
        QStringLiteral("sha256 hash for input 'a\tbc'"));
    QCOMPARE(QApplication::focusWidget(), hashtext);
}

void TestMainWindow::buttons_show_messages()
{
    MainWindow root;
    QVERIFY(show_active(root));
    auto* combo = control<QComboBox>(root, "combo");
    const auto* result = control<QPlainTextEdit>(root, "hashedresultbox");
    const auto* info = control<QLabel>(root, "hashinfolabel");

    click(control(root, "btnhashfile"));
    QCOMPARE(info->text(), QStringLiteral("You need to select a file first"));
    QCOMPARE(result->toPlainText(), QStringLiteral(" "));

    combo->setEditText("SHA256");
    click(control(root, "btn"));
    QCOMPARE(result->toPlainText(), QStringLiteral("There is no spoon"));
    click(control(root, "btnhashfile"));
    QCOMPARE(result->toPlainText(), QStringLiteral("There is no spoon"));
    QCOMPARE(info->text(), QStringLiteral("You need to select a file first"));

    combo->setEditText("md5");
    click(control(root, "btn"));
    QCOMPARE(result->toPlainText(), digest_of("", "md5"));
    QCOMPARE(info->text(), QStringLiteral("md5 hash for input ''"));
}

void TestMainWindow::markup_shows_as_text()
{
    MainWindow root;
    QVERIFY(show_active(root));
    control<QPlainTextEdit>(root, "hashtext")->insertPlainText("<b>x</b>&amp;");
    click(control(root, "btn"));
    const auto* info = control<QLabel>(root, "hashinfolabel");
    QCOMPARE(info->text(), QStringLiteral("sha256 hash for input '<b>x</b>&amp;'"));
    QCOMPARE(info->textFormat(), Qt::PlainText);
    QCOMPARE(control<QLabel>(root, "filelocationlabel")->textFormat(), Qt::PlainText);
}

void TestMainWindow::long_digest_wraps_inside_the_box()
{
    MainWindow root;
    QVERIFY(show_active(root));
    control<QComboBox>(root, "combo")->setEditText("sha512");
    click(control(root, "btn"));
    auto* result = control<QPlainTextEdit>(root, "hashedresultbox");
    QCOMPARE(result->toPlainText().size(), 128);
    QCOMPARE(result->width(), 390);
    QVERIFY(result->document()->firstBlock().layout()->lineCount() > 1);
}

// Characters of two UTF-16 units each, in one paragraph twice as long as the 2^16 units from
// which the field keeps a paragraph's layout and leaves it unshaped: the field holds them and the
// digest takes them exactly, and the info line cuts between characters, not between two halves.
void TestMainWindow::long_text_outside_the_basic_plane()
{
    MainWindow root;
    QVERIFY(show_active(root));
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const QString text = clef.repeated(1 << 16);
    control<QPlainTextEdit>(root, "hashtext")->insertPlainText(text);
    click(control(root, "btn"));
    QCOMPARE(
        control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText(), digest_of(text, "sha256"));
    QCOMPARE(control<QLabel>(root, "hashinfolabel")->text(),
        "sha256 hash for input '" + clef.repeated(37) + "...");
}

void TestMainWindow::long_line_wraps_and_scrolls_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("one line") << ""
                              << "";
    QTest::newRow("between short lines") << "first\n"
                                         << "\nlast";
}

// A pasted megabyte with no space to break at: the field keeps the layout of such a paragraph
// between paints and does not shape it, and must still hold it exactly, wrap it at the edge and
// scroll it, also after undoing, redoing and typing.
void TestMainWindow::long_line_wraps_and_scrolls()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    MainWindow root;
    QVERIFY(show_active(root));
    auto* hashtext = control<QPlainTextEdit>(root, "hashtext");
    const int height = hashtext->height();
    const QString text = before + unbroken_line(1 << 20) + after;
    paste(hashtext, text);
    QVERIFY(exact_text(*hashtext) == text); // not QCOMPARE: it would print a megabyte

    const QTextLayout* layout
        = hashtext->document()->findBlock(static_cast<int>(before.size())).layout();
    QVERIFY(layout->lineCount() > 3);
    const int room = hashtext->viewport()->width();
    const int widest = hashtext->fontMetrics().maxWidth();
    for (int i = 0; i < layout->lineCount() - 1; ++i) {
        const qreal width = layout->lineAt(i).naturalTextWidth();
        QVERIFY2(width <= room && width > room - widest, "a line not wrapped at the edge");
    }
    QCOMPARE(hashtext->height(), height);
    QVERIFY(hashtext->verticalScrollBar()->value() > 0); // scrolled on to the caret
    QVERIFY(hashtext->viewport()->rect().contains(hashtext->cursorRect().center()));

    QTest::keyClick(hashtext, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(exact_text(*hashtext), QString());
    QTest::keyClick(hashtext, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(exact_text(*hashtext) == text);
    QTest::keyClicks(hashtext, "z");
    QVERIFY(exact_text(*hashtext) == text + "z");
    click(control(root, "btn"));
    QCOMPARE(control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText(),
        digest_of(text + "z", "sha256"));
}

void TestMainWindow::accessible_roles_and_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("accessible_name");
    QTest::newRow("open") << "btnopenfile" << QAccessible::Button << "open";
    QTest::newRow("Kivo text") << "btn" << QAccessible::Button << "Kivo text";
    QTest::newRow("Kivo file") << "btnhashfile" << QAccessible::Button << "Kivo file";
    QTest::newRow("input field") << "hashtext" << QAccessible::EditableText << "Text to digest";
    // On Linux Qt names an editable drop-down box by its text; what it is for goes in the
    // description.
    QTest::newRow("drop-down box") << "combo" << QAccessible::ComboBox << "sha256";
    QTest::newRow("result box") << "hashedresultbox" << QAccessible::EditableText << "Result";
    QTest::newRow("close") << "close_button" << QAccessible::Button << "Close";
    QTest::newRow("about") << "other_button" << QAccessible::Button << "About Kivo";
    // Lines that speak their current text.
    QTest::newRow("path line") << "filelocationlabel" << QAccessible::StaticText
                               << "No file selected.";
    QTest::newRow("info line") << "hashinfolabel" << QAccessible::StaticText
                               << "sha256 hash for input 'abc'";
}

void TestMainWindow::accessible_roles_and_names()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, accessible_name);
    MainWindow root;
    QVERIFY(show_exposed(root));
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    click(control(root, "btn"));
    QAccessibleInterface* accessible
        = QAccessible::queryAccessibleInterface(control(root, name.toLatin1().constData()));
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), accessible_name);
    if (role == QAccessible::ComboBox)
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Digest algorithm"));
    QCOMPARE(root.windowTitle(), QStringLiteral("Kivo"));
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
