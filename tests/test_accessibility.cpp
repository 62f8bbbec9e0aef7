// SPDX-License-Identifier: MIT
// What a screen reader finds in the window: the roles, names and descriptions it speaks. The
// title bar is part of the window, not a window of its own; the notices are notifications, which
// a screen reader speaks as they show.
#include "application.h"
#include "main_window.h"
#include "window_helpers.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void spoken_data();
    void spoken();
    void drop_down_box_is_labelled();
    void result_line_is_a_notification();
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

// Each new info line shows anew as a notification named by its text, which a screen reader
// speaks as it shows; a blank one does not show.
void TestAccessibility::result_line_is_a_notification()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    QWidget* line = control(root, "hashinfolabel");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    QVERIFY(!line->isVisible());
    root.set_info_line(QStringLiteral("sha256 hash for input 'abc'"));
    QVERIFY(line->isVisible());
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("sha256 hash for input 'abc'"));
    root.set_info_line(QString());
    QVERIFY(!line->isVisible());
}

void TestAccessibility::result_read_by_caret_data()
{
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("position");
    // The box shows "abc digest"'s 64 digits over two lines of about 50, then the rest.
    QTest::newRow("Right twice") << QList<QKeyCombination> { Qt::Key_Right, Qt::Key_Right } << 2;
    QTest::newRow("Right, Right, Left")
        << QList<QKeyCombination> { Qt::Key_Right, Qt::Key_Right, Qt::Key_Left } << 1;
    QTest::newRow("Ctrl+End") << QList<QKeyCombination> { Qt::ControlModifier | Qt::Key_End } << 64;
    QTest::newRow("Ctrl+End, Ctrl+Home") << QList<QKeyCombination> {
        Qt::ControlModifier | Qt::Key_End, Qt::ControlModifier | Qt::Key_Home
    } << 0;
}

// The result box's caret follows the reading keys, without showing.
void TestAccessibility::result_read_by_caret()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, position);
    MainWindow root;
    QVERIFY(show_exposed(root));
    root.set_result_text("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QWidget* box = control(root, "hashedresultbox");
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 64);
    QCOMPARE(text->cursorPosition(), 0);
    for (const QKeyCombination key : keys)
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
    QCOMPARE(text->cursorPosition(), position);
    QCOMPARE(text->text(position, position + 1),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")
            .mid(position, 1));
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
