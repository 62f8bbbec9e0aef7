// SPDX-License-Identifier: MIT
// What a screen reader finds in the window: the roles, names and descriptions it speaks. The
// window is a frame, the title bar part of it, not a window of its own; the notices are
// notifications, which a screen reader speaks as they show, and each line is named by what it
// shows.
#include "window/about.h"
#include "window/application.h"
#include "window/main_window.h"
#include "window_helpers.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// FIPS 180-2, appendix B.1.
const QString ABC_SHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// What a screen reader speaks: each notification as it shows, by its name and description, in
// order. Qt tells
// a screen reader that a widget shows as it sends the widget its show event.
class Spoken : public QObject {
public:
    Spoken() { qApp->installEventFilter(this); }

    QStringList said;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(watched);
            if (shown && shown->role() == QAccessible::Notification) {
                const QString description = shown->text(QAccessible::Description);
                said << shown->text(QAccessible::Name)
                        + (description.isEmpty() ? QString() : QStringLiteral(". ") + description);
            }
        }
        return false;
    }
};

} // namespace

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
    void verdict_spoken_with_the_result_data();
    void verdict_spoken_with_the_result();
    void lines_named_by_what_they_show();
    void digest_spelt_on_request();
    void every_copy_is_told();
};

void TestAccessibility::initTestCase() { configure_application(); }

void TestAccessibility::spoken_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("window") << QByteArray("root") << int(QAccessible::Window) << "Kivo"
                            << QString();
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
                                << "Space or Ctrl+C copies the result; S spells a digest in groups "
                                   "of four; the arrow keys, Home, End, Page Up and Page Down read "
                                   "it";
    QTest::newRow("copy notice") << QByteArray("copiedlabel") << int(QAccessible::Notification)
                                 << "Copied to clipboard" << QString();
    // Said by the announcer, with the result it judges.
    QTest::newRow("clipboard verdict")
        << QByteArray("verdictlabel") << int(QAccessible::StaticText) << QString() << QString();
    QTest::newRow("announcer") << QByteArray("announcer") << int(QAccessible::Notification)
                               << QString() << QString();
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
        : control == "root" ? &root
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
    QTest::addColumn<QString>("spoken");
    // The digest is read in the result box: its 64 digits spelt took Orca 30 s, a sha512's 60 s.
    QTest::newRow("a digest, by its info line")
        << "sha256"
        << "abc" << QByteArray("btn") << "sha256 hash for input 'abc'";
    QTest::newRow("a sha512 digest, as short")
        << "sha512"
        << "abc" << QByteArray("btn") << "sha512 hash for input 'abc'";
    QTest::newRow("the info line alone")
        << "sha256"
        << "" << QByteArray("btnhashfile") << "You need to select a file first";
    QTest::newRow("the result box's message, and why")
        << "SHA256"
        << "abc" << QByteArray("btn")
        << "There is no spoon. No algorithm is named \"SHA256\"; choose one from the list";
    // Its 57 lines took 195 s; the rest is read in the result box.
    QTest::newRow("the about text's first line")
        << "sha256"
        << "" << QByteArray("other_button") << "Kivo v" KIVO_VERSION;
}

// Once each command has shown its result, a screen reader hears one short sentence. The
// clipboard holds no digest here: the sentence comes alone.
void TestAccessibility::each_result_is_spoken()
{
    QFETCH(QString, algorithm);
    QFETCH(QString, input);
    QFETCH(QByteArray, button);
    QFETCH(QString, spoken);
    QGuiApplication::clipboard()->setText(QStringLiteral("no digest"));
    MainWindow root;
    QVERIFY(show_exposed(root));
    control<QComboBox>(root, "combo")->setEditText(algorithm);
    control<QPlainTextEdit>(root, "hashtext")->setPlainText(input);
    const Spoken heard;
    click(control(root, button.constData()));
    QTRY_COMPARE(heard.said, QStringList { spoken });
    QTest::qWait(500); // where a second sentence would come
    QCOMPARE(heard.said, QStringList { spoken });
}

void TestAccessibility::verdict_spoken_with_the_result_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("a match") << ABC_SHA256
                             << "sha256 hash for input 'abc'. The digest matches the one on the "
                                "clipboard";
    QTest::newRow("a mismatch") << QString(ABC_SHA256).replace(0, 1, u'c')
                                << "sha256 hash for input 'abc'. The digest differs from the one "
                                   "on the clipboard";
}

// In one sentence with the result, so that neither waits behind the other, and a key that stops
// the speech stops both.
void TestAccessibility::verdict_spoken_with_the_result()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, spoken);
    auto* data = new QMimeData;
    data->setText(clipboard);
    QGuiApplication::clipboard()->setMimeData(data);
    MainWindow root;
    QVERIFY(show_exposed(root));
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    const Spoken heard;
    click(control(root, "btn"));
    QTRY_COMPARE(heard.said, QStringList { spoken });
    QVERIFY(control(root, "verdictlabel")->isVisible());
    QTest::qWait(500); // where a verdict of its own would come
    QCOMPARE(heard.said, QStringList { spoken });
}

// A user reviewing the window hears what is on it: the info line keeps the earlier description
// under "There is no spoon", and is blank under "?".
void TestAccessibility::lines_named_by_what_they_show()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    auto* line = control<QLabel>(root, "hashinfolabel");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
    const QRect line_box = line->geometry();
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    click(control(root, "btn"));
    const QString description = QStringLiteral("sha256 hash for input 'abc'");
    QCOMPARE(line->text(), description);
    QCOMPARE(accessible->text(QAccessible::Name), description);

    control<QComboBox>(root, "combo")->setEditText(QStringLiteral("nope"));
    click(control(root, "btn"));
    QCOMPARE(line->text(), description);
    QCOMPARE(accessible->text(QAccessible::Name), description);

    const QImage blank = root.grab(line_box).toImage();
    click(control(root, "other_button"));
    QVERIFY(line->text().isEmpty());
    QVERIFY(accessible->text(QAccessible::Name).isEmpty());
    QVERIFY(accessible->text(QAccessible::Description).isEmpty());
    QVERIFY(root.grab(line_box).toImage() != blank); // the earlier description is gone
}

// S in the result box spells the digest in groups of four, each character on its own; the box's
// description tells of the key.
void TestAccessibility::digest_spelt_on_request()
{
    MainWindow root;
    QVERIFY(show_active(root));
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    click(control(root, "btn"));
    QWidget* box = control(root, "hashedresultbox");
    box->setFocus();
    const Spoken heard;
    QTest::keyClick(box, Qt::Key_S);
    QCOMPARE(heard.said,
        QStringList { "b, a, 7, 8. 1, 6, b, f. 8, f, 0, 1. c, f, e, a. "
                      "4, 1, 4, 1. 4, 0, d, e. 5, d, a, e. 2, 2, 2, 3. "
                      "b, 0, 0, 3. 6, 1, a, 3. 9, 6, 1, 7. 7, a, 9, c. "
                      "b, 4, 1, 0. f, f, 6, 1. f, 2, 0, 0. 1, 5, a, d." });
    QCOMPARE(control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText(), ABC_SHA256);
}

// A copy while the notice still shows is told as well.
void TestAccessibility::every_copy_is_told()
{
    MainWindow root;
    QVERIFY(show_exposed(root));
    const Spoken heard;
    click(control(root, "hashedresultbox"));
    click(control(root, "hashedresultbox"));
    QVERIFY(control(root, "copiedlabel")->isVisible());
    QCOMPARE(heard.said, QStringList(2, QStringLiteral("Copied to clipboard")));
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
