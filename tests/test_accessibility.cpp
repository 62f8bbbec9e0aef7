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
                                << "Space or Ctrl+C copies the result";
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

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
