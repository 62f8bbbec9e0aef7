// SPDX-License-Identifier: MIT
// Dropping a file on the window: which drags it takes and where, brought through the window as
// the platform brings them, so that Qt decides which control gets each drag.
#include "files.h"
#include "rules/local_path.h"
#include "window/application.h"
#include "window/file_drop.h"
#include "window/main_window.h"
#include "window_helpers.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

namespace {

const QString NO_FILE = QStringLiteral("No file selected.");

// What the pointer shows over the window, and what the drop did when the drag was released.
struct Answer {
    bool droppable = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Brings `data` over the window at `point` and releases it there, as the platform does: an
// enter and a move, whose answer is what the pointer shows; then a drop if the window said it
// can take one, else a leave.
Answer drop_on(const MainWindow& root, const QMimeData& data, QPoint point,
    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction,
    Qt::KeyboardModifiers modifiers = {})
{
    QWindow* window = root.windowHandle();
    QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point, actions, &data, Qt::LeftButton, modifiers);
    // The platform answers a move as the enter was answered, unless the control says otherwise.
    if (enter.isAccepted() && (actions & enter.dropAction())) {
        move.setDropAction(enter.dropAction());
        move.accept();
    }
    QCoreApplication::sendEvent(window, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return {};
    }
    QDropEvent drop(point, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(window, &drop);
    return { true, drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction };
}

// The file:// URL of the exact bytes `path`, as a file manager sends it: each byte that is not
// plain ASCII written as %XX.
QUrl url_of(const QByteArray& path)
{
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
}

// A drag of URLs as file managers and browsers offer it: the URLs, and the same as text, which
// every text field would take.
QMimeData* urls(const QList<QUrl>& list)
{
    auto* data = new QMimeData;
    data->setUrls(list);
    QStringList lines;
    for (const QUrl& url : list)
        lines << url.toString();
    data->setText(lines.join(u'\n'));
    return data;
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The folder the dropped files are in is this long, so that the path line, cut at 38 code
// points, and the info line, cut at 60, end one and two code points into the file's name.
constexpr qsizetype FOLDER_LENGTH = 36;

QString path_line(const MainWindow& root)
{
    return control<QLabel>(root, "filelocationlabel")->text();
}
QString info_line(const MainWindow& root) { return control<QLabel>(root, "hashinfolabel")->text(); }
QString input_text(const MainWindow& root)
{
    return control<QPlainTextEdit>(root, "hashtext")->toPlainText();
}
QString result_box(const MainWindow& root)
{
    return control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText();
}

} // namespace

class TestFileDrop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drags_over_the_window_data();
    void drags_over_the_window();
    void file_is_taken_as_a_copy();
    void names_that_are_not_utf8_stay_apart_data();
    void names_that_are_not_utf8_stay_apart();
    void refused_while_a_file_is_digested_data();
    void refused_while_a_file_is_digested();
};

void TestFileDrop::initTestCase() { configure_application(); }

void TestFileDrop::drags_over_the_window_data()
{
    QTest::addColumn<QString>("brought");
    QTest::addColumn<QByteArray>("place");
    QTest::addColumn<QString>("outcome");
    // One file, wherever it is dropped.
    QTest::newRow("one file on the panel") << "one file" << QByteArray("window") << "chosen";
    QTest::newRow("one file on the input field")
        << "one file" << QByteArray("hashtext") << "chosen";
    QTest::newRow("one file on the drop-down box") << "one file" << QByteArray("combo") << "chosen";
    QTest::newRow("one file on the result box")
        << "one file" << QByteArray("hashedresultbox") << "chosen";
    QTest::newRow("one file on \"open\"") << "one file" << QByteArray("btnopenfile") << "chosen";
    QTest::newRow("one file on the path line")
        << "one file" << QByteArray("filelocationlabel") << "chosen";
    QTest::newRow("one file on the title bar") << "one file" << QByteArray("title_bar") << "chosen";
    QTest::newRow("one file of localhost") << "localhost file" << QByteArray("window") << "chosen";
    // Everything else is refused, on the input field as elsewhere.
    QTest::newRow("two files on the panel") << "two files" << QByteArray("window") << "refused";
    QTest::newRow("two files on the input field")
        << "two files" << QByteArray("hashtext") << "refused";
    QTest::newRow("a folder on the panel") << "folder" << QByteArray("window") << "refused";
    QTest::newRow("a folder on the input field") << "folder" << QByteArray("hashtext") << "refused";
    QTest::newRow("a remote URL on the panel") << "remote URL" << QByteArray("window") << "refused";
    QTest::newRow("a remote URL on the input field")
        << "remote URL" << QByteArray("hashtext") << "refused";
    QTest::newRow("a file of another host") << "other host" << QByteArray("window") << "refused";
    QTest::newRow("a file that does not exist")
        << "missing file" << QByteArray("window") << "refused";
    // Text goes into the input field, as Qt puts it there, and nowhere else.
    QTest::newRow("text on the input field") << "text" << QByteArray("hashtext") << "inserted";
    QTest::newRow("text on the panel") << "text" << QByteArray("window") << "refused";
    QTest::newRow("text on the drop-down box") << "text" << QByteArray("combo") << "refused";
    QTest::newRow("text on the result box") << "text" << QByteArray("hashedresultbox") << "refused";
}

void TestFileDrop::drags_over_the_window()
{
    QFETCH(QString, brought);
    QFETCH(QByteArray, place);
    QFETCH(QString, outcome);
    QTemporaryDir base;
    const QString folder = folder_of_length(base, FOLDER_LENGTH);
    QVERIFY2(!folder.isEmpty(), qPrintable(base.path()));
    const QString file = write_file(folder + "/dropped file.txt", "abc");
    const QString other = write_file(folder + "/other", "other");
    QVERIFY(QDir(folder).mkdir("folder"));

    std::unique_ptr<QMimeData> data;
    if (brought == "one file")
        data.reset(urls({ QUrl::fromLocalFile(file) }));
    else if (brought == "localhost file")
        data.reset(urls({ QUrl("file://localhost" + file) }));
    else if (brought == "two files")
        data.reset(urls({ QUrl::fromLocalFile(file), QUrl::fromLocalFile(other) }));
    else if (brought == "folder")
        data.reset(urls({ QUrl::fromLocalFile(folder + "/folder") }));
    else if (brought == "remote URL")
        data.reset(urls({ QUrl("https://example.org/dropped%20file.txt") }));
    else if (brought == "other host")
        data.reset(urls({ QUrl("file://elsewhere" + file) }));
    else if (brought == "missing file")
        data.reset(urls({ QUrl::fromLocalFile(folder + "/missing") }));
    else {
        data = std::make_unique<QMimeData>();
        data->setText("dropped text");
    }

    MainWindow root;
    QVERIFY(show_exposed(root));
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("typed");
    const QString algorithm = control<QComboBox>(root, "combo")->currentText();

    const Answer answer = drop_on(root, *data, centre_of(control(root, place)));
    QCOMPARE(answer.droppable, outcome != "refused");
    QCOMPARE(path_line(root), outcome == "chosen" ? folder + "/d..." : NO_FILE);
    QCOMPARE(input_text(root), outcome == "inserted" ? "typeddropped text" : "typed");
    QCOMPARE(control<QComboBox>(root, "combo")->currentText(), algorithm);
    QCOMPARE(result_box(root), QStringLiteral(" "));
    QCOMPARE(info_line(root), QString());

    click(control(root, "btnhashfile"));
    if (outcome == "chosen") {
        QCOMPARE(result_box(root), sha256("abc"));
        QCOMPARE(info_line(root), "sha256 hash for file " + folder + "/dr...");
    } else {
        QCOMPARE(result_box(root), QStringLiteral(" "));
        QCOMPARE(info_line(root), QStringLiteral("You need to select a file first"));
    }
}

// A file manager offers a copy, a move and a link, and proposes a move while Shift is held: the
// window takes a copy, so that the file manager never takes the file as moved.
void TestFileDrop::file_is_taken_as_a_copy()
{
    QTemporaryDir base;
    const QString folder = folder_of_length(base, FOLDER_LENGTH);
    QVERIFY2(!folder.isEmpty(), qPrintable(base.path()));
    const QString file = write_file(folder + "/file", "abc");
    const std::unique_ptr<QMimeData> data(urls({ QUrl::fromLocalFile(file) }));
    MainWindow root;
    QVERIFY(show_exposed(root));
    const Answer answer = drop_on(root, *data, centre_of(control(root, "window")),
        Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::ShiftModifier);
    QVERIFY(answer.droppable);
    QCOMPARE(answer.action, Qt::CopyAction);
    QCOMPARE(path_line(root), folder + "/f...");
}

void TestFileDrop::names_that_are_not_utf8_stay_apart_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    // What the path line and the info line show after the folder: one and two code points.
    QTest::addColumn<QString>("path_end");
    QTest::addColumn<QString>("info_end");
    // The three names that Qt decodes to the same "<U+FFFD>.bin".
    QTest::newRow("0xFF, not UTF-8")
        << QByteArray("\xff.bin") << QStringLiteral("\uFFFD.bin") << QStringLiteral("/\uFFFD...")
        << QStringLiteral("/\uFFFD....");
    QTest::newRow("0xFE, not UTF-8")
        << QByteArray("\xfe.bin") << QStringLiteral("\uFFFD.bin") << QStringLiteral("/\uFFFD...")
        << QStringLiteral("/\uFFFD....");
    QTest::newRow("U+FFFD itself, in UTF-8")
        << QByteArray("\xef\xbf\xbd.bin") << QStringLiteral("\uFFFD.bin")
        << QStringLiteral("/\uFFFD...") << QStringLiteral("/\uFFFD....");
    // A truncated character, then a whole one: each byte of the first shows on its own.
    QTest::newRow("truncated character before a whole one")
        << QByteArray("\xe2\x82\xe2\x82\xac") << QStringLiteral("\uFFFD\uFFFD\u20AC")
        << QStringLiteral("/\uFFFD...") << QStringLiteral("/\uFFFD\uFFFD...");
    // U+10080 is written in UTF-16 with a second half that lies among the kept bytes. It is one
    // code point: the path line keeps it whole, and the info line fits the name exactly.
    QTest::newRow("character beyond the BMP")
        << QByteArray("\xf0\x90\x82\x80\x80") << QStringLiteral("\U00010080\uFFFD")
        << QStringLiteral("/\U00010080...") << QStringLiteral("/\U00010080\uFFFD");
    // Qt's decoding drops a byte order mark at the start of a text, and one follows a kept byte.
    QTest::newRow("byte order mark after a byte that is not UTF-8")
        << QByteArray("\xff\xef\xbb\xbf.bin") << QStringLiteral("\uFFFD\uFEFF.bin")
        << QStringLiteral("/\uFFFD...") << QStringLiteral("/\uFFFD\uFEFF...");
}

// Each name is found by its own bytes, whatever the others in its folder, and shows as Qt shows
// a name that is not UTF-8.
void TestFileDrop::names_that_are_not_utf8_stay_apart()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(QString, path_end);
    QFETCH(QString, info_end);
    QTemporaryDir base;
    const QString folder = folder_of_length(base, FOLDER_LENGTH);
    QVERIFY2(!folder.isEmpty(), qPrintable(base.path()));
    RawFiles files;
    for (const char* each : { "\xff.bin", "\xfe.bin", "\xef\xbf\xbd.bin" })
        QVERIFY(!files.write(folder, each, each).isEmpty());
    const QByteArray dropped = QFile::encodeName(folder) + '/' + name;
    if (!files.paths.contains(dropped))
        QVERIFY(!files.write(folder, name, name).isEmpty());
    const std::unique_ptr<QMimeData> data(urls({ url_of(dropped) }));

    const std::optional<QString> path = dropped_file(*data);
    QVERIFY(path);
    QCOMPARE(QByteArray::fromStdString(local_file_name(*path).value_or("")), dropped);
    QCOMPARE(readable_path(*path), folder + '/' + shown);

    MainWindow root;
    QVERIFY(show_exposed(root));
    QVERIFY(drop_on(root, *data, centre_of(control(root, "window"))).droppable);
    QCOMPARE(path_line(root), folder + path_end);
    click(control(root, "btnhashfile"));
    QCOMPARE(result_box(root), sha256(name));
    QCOMPARE(info_line(root), "sha256 hash for file " + folder + info_end);
}

void TestFileDrop::refused_while_a_file_is_digested_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<QByteArray>("place");
    QTest::newRow("one file on the panel") << false << QByteArray("window");
    QTest::newRow("one file on the input field") << false << QByteArray("hashtext");
    QTest::newRow("text on the input field") << true << QByteArray("hashtext");
}

// A drag is not input that waits for the digest: it is answered at once, as a window that
// does not answer would answer it. Once the digest has ended, the same drag is taken.
void TestFileDrop::refused_while_a_file_is_digested()
{
    QFETCH(bool, text);
    QFETCH(QByteArray, place);
    QTemporaryDir base;
    const QString folder = folder_of_length(base, FOLDER_LENGTH);
    QVERIFY2(!folder.isEmpty(), qPrintable(base.path()));
    const QString file = write_file(folder + "/file", "abc");
    std::unique_ptr<QMimeData> data(urls({ QUrl::fromLocalFile(file) }));
    if (text) {
        data = std::make_unique<QMimeData>();
        data->setText("dropped text");
    }
    MainWindow root;
    QVERIFY(show_exposed(root));
    const QPoint point = centre_of(control(root, place));
    // The drag comes in the first pass of events of a digest of 16 MiB.
    const QString big = zero_file(folder + "/zeros", qint64 { 1 } << 24);
    QVERIFY(!big.isEmpty());
    QVERIFY(drop_file(root, big));
    std::optional<bool> refused;
    inside_next_digest(root, [&] {
        refused = !drop_on(root, *data, point).droppable && path_line(root) == folder + "/z..."
            && input_text(root).isEmpty();
    });
    click(control(root, "btnhashfile"));
    QVERIFY(refused.has_value());
    QVERIFY(*refused);
    QVERIFY(drop_on(root, *data, point).droppable);
    if (text)
        QCOMPARE(input_text(root), QStringLiteral("dropped text"));
    else
        QCOMPARE(path_line(root), folder + "/f...");
}

QTEST_MAIN(TestFileDrop)
#include "test_file_drop.moc"
