// SPDX-License-Identifier: MIT
// What a screen reader finds in the window: the roles, names and descriptions it speaks. The
// title bar is part of the window, not a window of its own; the notices are notifications, which
// a screen reader speaks as they show.
#include "application.h"
#include "main_window.h"
#include "shell/about.h"
#include "window_helpers.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void spoken_data();
    void spoken();
    void drop_down_box_is_labelled();
    void each_result_is_spoken_data();
    void each_result_is_spoken();
    void result_read_by_caret_data();
    void result_read_by_caret();
};

void TestAccessibility::initTestCase() { configure_application(); }

void TestAccessibility::spoken_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("title bar") << QByteArray("title_bar") << int(QAccessible::ToolBar) << QString()
                               << QString();
    QTest::newRow("?") << QByteArray("other_button") << int(QAccessible::Button) << "About Kivo"
                       << QString();
    QTest::newRow("x") << QByteArray("close_button") << int(QAccessible::Button) << "Close"
                       << QString();
    QTest::newRow("input field")
        << QByteArray("hashtext") << int(QAccessible::EditableText) << "Text to digest"
        << "Ctrl+Tab goes to the next control, Ctrl+Shift+Tab to the previous; Tab types a tab";
    QTest::newRow("drop-down box's field")
        << QByteArray("combo field") << int(QAccessible::EditableText) << "Algorithm" << QString();
    QTest::newRow("result box") << QByteArray("hashedresultbox") << int(QAccessible::EditableText)
                                << "Result"
                                << "Space or Ctrl+C copies the result; the arrow keys, Home, End, "
                                   "Page Up and Page Down read it";
    QTest::newRow("copy notice") << QByteArray("copiedlabel") << int(QAccessible::Notification)
                                 << "Copied to clipboard" << QString();
    QTest::newRow("clipboard verdict")
        << QByteArray("verdictlabel") << int(QAccessible::Notification) << QString() << QString();
}

void TestAccessibility::spoken()
{
    QFETCH(QByteArray, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    MainWindow root;
    QVERIFY(show_exposed(root));
    QWidget* widget = control == "combo field"
        ? static_cast<QWidget*>(::control<QComboBox>(root, "combo")->lineEdit())
        : ::control(root, control.constData());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

// On Linux Qt names an editable drop-down box by its text; a screen reader takes its name from
// the label it is the buddy of.
void TestAccessibility::drop_down_box_is_labelled()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(control(root, "combo"));
    QStringList labels;
    for (const auto& [label, relation] : box->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    QCOMPARE(labels, QStringList { QStringLiteral("Algorithm") });
}

void TestAccessibility::each_result_is_spoken_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // FIPS 180-2, appendix B.1.
    QTest::newRow("a digest, spelt out")
        << "sha256"
        << "abc" << QByteArray("btn") << "sha256 hash for input 'abc'"
        << "b, a, 7, 8. 1, 6, b, f. 8, f, 0, 1. c, f, e, a. "
           "4, 1, 4, 1. 4, 0, d, e. 5, d, a, e. 2, 2, 2, 3. "
           "b, 0, 0, 3. 6, 1, a, 3. 9, 6, 1, 7. 7, a, 9, c. "
           "b, 4, 1, 0. f, f, 6, 1. f, 2, 0, 0. 1, 5, a, d.";
    QTest::newRow("the info line alone")
        << "sha256"
        << "" << QByteArray("btnhashfile") << "You need to select a file first" << QString();
    QTest::newRow("the result box alone")
        << "nope"
        << "abc" << QByteArray("btn") << "There is no spoon" << QString();
    QTest::newRow("the about text")
        << "sha256"
        << "" << QByteArray("other_button") << about_text() << QString();
}

// Once each command has shown its result, the info line shows named and described as it is to be
// spoken: a screen reader speaks a notification as it shows. Under "?" the line stays blank to the
// eye.
void TestAccessibility::each_result_is_spoken()
{
    QFETCH(QString, algorithm);
    QFETCH(QString, input);
    QFETCH(QByteArray, button);
    QFETCH(QString, name);
    QFETCH(QString, description);
    MainWindow root;
    QVERIFY(show_exposed(root));
    auto* line = control<QLabel>(root, "hashinfolabel");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    control<QComboBox>(root, "combo")->setEditText(algorithm);
    control<QPlainTextEdit>(root, "hashtext")->setPlainText(input);
    const QRect line_box = line->geometry();
    const QImage before = root.grab(line_box).toImage();
    click(control(root, button.constData()));
    QVERIFY(line->isVisible());
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    if (line->text().isEmpty())
        QCOMPARE(root.grab(line_box).toImage(), before);
}

void TestAccessibility::result_read_by_caret_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QList<int>>("carets");
    // FIPS 180-2, appendix B.1: 64 digits over two lines of the box.
    const QString digest("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QTest::newRow("Right twice") << digest
                                 << QList<QKeyCombination> { Qt::Key_Right, Qt::Key_Right }
                                 << QList<int> { 1, 2 };
    QTest::newRow("Right, Right, Left")
        << digest << QList<QKeyCombination> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Left }
        << QList<int> { 1, 2, 1 };
    QTest::newRow("Ctrl+End, Ctrl+Home")
        << digest
        << QList<QKeyCombination> { Qt::ControlModifier | Qt::Key_End,
               Qt::ControlModifier | Qt::Key_Home }
        << QList<int> { 64, 0 };
    // The about text's first three lines are short: a page down is the start of the fourth.
    QTest::newRow("Page Down, in one step")
        << about_text() << QList<QKeyCombination> { Qt::Key_PageDown }
        << QList<int> { int(about_text().indexOf(QStringLiteral("Kivo computes"))) };
    const int second_line = int(about_text().indexOf(u'\n')) + 1;
    QTest::newRow("Down, End") << about_text()
                               << QList<QKeyCombination> { Qt::Key_Down, Qt::Key_End }
                               << QList<int> { second_line,
                                      int(about_text().indexOf(u'\n', second_line)) };
}

// The result box's caret follows the reading keys, without showing.
void TestAccessibility::result_read_by_caret()
{
    QFETCH(QString, result);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QList<int>, carets);
    MainWindow root;
    QVERIFY(show_exposed(root));
    root.set_result_text(result);
    QWidget* box = control(root, "hashedresultbox");
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), result.size());
    QCOMPARE(text->cursorPosition(), 0);
    QList<int> moved_to;
    for (const QKeyCombination key : keys) {
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
        moved_to << text->cursorPosition();
    }
    QCOMPARE(moved_to, carets);
    QCOMPARE(text->text(carets.last(), carets.last() + 1), result.mid(carets.last(), 1));
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
