// SPDX-License-Identifier: MIT
// "open" through the real file dialog, then "Kivo file". On the offscreen platform Qt has no
// desktop dialog, so this drives Qt's own widget dialog, as a user without a desktop would see.
#include "command_helpers.h"
#include "files.h"
#include "window/application.h"
#include "window/main_window.h"
#include "window_helpers.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString ABC_SHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The folder of the chosen files is this long, so that the path line, cut at 38 code points,
// ends four code points into the file's name.
constexpr qsizetype FOLDER_LENGTH = 34;

// Types `path` into the dialog's name field and presses Return: a file is chosen, a folder opened.
void type_into_name_field(QFileDialog& dialog, const QString& path)
{
    auto* name_field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    name_field->setText(path);
    QTest::keyClick(name_field, Qt::Key_Return);
}

// Chooses `path` in the dialog, or cancels it when `path` is empty.
bool choose_in_dialog(const MainWindow& root, const QString& path)
{
    return with_dialog(root, [&](QFileDialog& dialog) {
        if (path.isEmpty())
            dialog.reject();
        else
            type_into_name_field(dialog, path);
    });
}

// The names the dialog lists in `folder`, sorted.
QStringList listed_in(const QFileDialog& dialog, const QString& folder)
{
    const auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex parent = model->index(folder);
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    names.sort();
    return names;
}

// The names of the entries of a folder that were opened while this watch lasted.
class OpenedEntries {
public:
    explicit OpenedEntries(const QString& folder)
        : watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(folder), IN_OPEN) < 0)
            qFatal("cannot watch %s", qPrintable(folder));
    }
    OpenedEntries(const OpenedEntries&) = delete;
    OpenedEntries& operator=(const OpenedEntries&) = delete;
    ~OpenedEntries() { ::close(watch); }

    QStringList names() const
    {
        QStringList opened;
        alignas(inotify_event) char events[4096];
        ssize_t length = 0;
        while ((length = ::read(watch, events, sizeof events)) > 0) {
            for (const char* at = events; at < events + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0) // none for the folder itself, which is listed
                    opened << QFile::decodeName(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opened;
    }

private:
    int watch;
};

// A descriptor the test holds open until its end.
struct HeldOpen {
    int fd = -1;
    HeldOpen() = default;
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    ~HeldOpen()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QString path_line(const MainWindow& root)
{
    return control<QLabel>(root, "filelocationlabel")->text();
}
QString result_box(const MainWindow& root)
{
    return control<QPlainTextEdit>(root, "hashedresultbox")->toPlainText();
}
QString info_line(const MainWindow& root) { return control<QLabel>(root, "hashinfolabel")->text(); }

} // namespace

class TestFileSelection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void path_line_is_shortened_at_38_data();
    void path_line_is_shortened_at_38();
    void choose_and_digest();
    void cancel_clears_the_selection();
    void second_choice_replaces_the_first();
    void name_that_is_not_utf8_data();
    void name_that_is_not_utf8();
    void failures_are_told_and_keep_the_result_data();
    void failures_are_told_and_keep_the_result();
    void lists_a_folder_without_opening_its_files_data();
    void lists_a_folder_without_opening_its_files();
    void session_leaves_the_configuration_folder_as_it_was();

private:
    QTemporaryDir configuration; // the user's configuration folder, for the whole run
};

void TestFileSelection::initTestCase()
{
    QVERIFY(configuration.isValid());
    // Before any dialog: Qt takes its settings folder from here once, at the first use.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    configure_application();
}

void TestFileSelection::path_line_is_shortened_at_38_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("38 characters shown whole") << 38 << false;
    QTest::newRow("39 characters cut") << 39 << true;
}

void TestFileSelection::path_line_is_shortened_at_38()
{
    QFETCH(int, length);
    QFETCH(bool, shortened);
    QTemporaryDir folder;
    const qsizetype name_length = length - folder.path().size() - 1;
    QVERIFY(name_length > 0);
    const QString path = write_file(folder.filePath(QString(name_length, 'f')), "abc");
    QCOMPARE(path.size(), length);

    MainWindow root;
    QVERIFY(show_exposed(root));
    QVERIFY(choose_in_dialog(root, path));
    QCOMPARE(path_line(root), shortened ? path.chopped(1) + "..." : path);
}

void TestFileSelection::choose_and_digest()
{
    QTemporaryDir folder;
    // Markup-like and long enough to be cut on the info line, wherever the temporary folder is.
    const QString path
        = write_file(folder.filePath("it's a <b>file &amp; whose long name is cut"), "abc");
    MainWindow root;
    QVERIFY(show_exposed(root));
    QVERIFY(choose_in_dialog(root, path));
    QCOMPARE(result_box(root), QStringLiteral(" ")); // choosing touches neither result nor info
    QCOMPARE(info_line(root), QString());

    click(control(root, "btnhashfile"));
    QCOMPARE(result_box(root), ABC_SHA256);
    QCOMPARE(info_line(root), ("sha256 hash for file " + path).left(60) + "...");
}

void TestFileSelection::cancel_clears_the_selection()
{
    QTemporaryDir folder;
    MainWindow root;
    QVERIFY(show_exposed(root));
    QVERIFY(choose_in_dialog(root, write_file(folder.filePath("a"), "abc")));
    QVERIFY(choose_in_dialog(root, QString()));
    QCOMPARE(path_line(root), QString());

    click(control(root, "btnhashfile"));
    QCOMPARE(info_line(root), QStringLiteral("You need to select a file first"));
    QCOMPARE(result_box(root), QStringLiteral(" "));
}

void TestFileSelection::second_choice_replaces_the_first()
{
    QTemporaryDir base;
    const QString folder = folder_of_length(base, FOLDER_LENGTH);
    QVERIFY2(!folder.isEmpty(), qPrintable(base.path()));
    MainWindow root;
    QVERIFY(show_exposed(root));
    QVERIFY(choose_in_dialog(root, write_file(folder + "/first", "first")));
    QVERIFY(choose_in_dialog(root, write_file(folder + "/second", "abc")));
    QCOMPARE(path_line(root), folder + "/sec...");
    click(control(root, "btnhashfile"));
    QCOMPARE(result_box(root), ABC_SHA256);
}

void TestFileSelection::name_that_is_not_utf8_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("0xE9, not UTF-8") << QByteArray("caf\xe9");
    // Within the path the mark stays a character, which Qt's decoding of the name alone drops.
    QTest::newRow("byte order mark before a byte that is not UTF-8")
        << QByteArray("\xef\xbb\xbf\xff");
}

// The dialog shows a byte that is not UTF-8 as U+FFFD; the file is still accepted and digested.
void TestFileSelection::name_that_is_not_utf8()
{
    QFETCH(QByteArray, name);
    QTemporaryDir folder;
    const QByteArray raw_name = QFile::encodeName(folder.path()) + '/' + name;
    const int fd = ::open(raw_name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abc", 3), 3);
    ::close(fd);

    MainWindow root;
    QVERIFY(show_exposed(root));
    const bool chosen = choose_in_dialog(root, QFile::decodeName(raw_name));
    click(control(root, "btnhashfile"));
    ::unlink(raw_name.constData()); // beyond QTemporaryDir's reach
    QVERIFY(chosen);
    QCOMPARE(result_box(root), ABC_SHA256);
}

void TestFileSelection::failures_are_told_and_keep_the_result_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArrayList>("names"); // of the files written for "look-alikes"
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QString>("shown"); // on the path line, FOLDER standing for the folder
    QTest::addColumn<QString>("told"); // on the info line
    QTest::newRow("removed after it was chosen")
        << "removed" << QByteArrayList() << QByteArray("No such file") << "FOLDER/soo..."
        << "Cannot read soon gone: no such file or directory";
    QTest::newRow("FIFO without a writer")
        << "fifo" << QByteArrayList() << QByteArray("Not a regular file") << "FOLDER/fif..."
        << "Cannot read fifo: not a regular file";
    QTest::newRow("endless character device")
        << "/dev/zero" << QByteArrayList() << QByteArray("Not a regular file") << "/dev/zero"
        << "Cannot read zero: not a regular file";
    QTest::newRow("read failing on a regular file")
        << "/proc/self/mem" << QByteArrayList() << QByteArray() << "/proc/self/mem"
        << "Cannot read mem: input/output error";
    // The dialog gives each of them as "a\uFFFD.txt": none may be digested for another.
    QTest::newRow("two names that decode alike")
        << "look-alikes" << QByteArrayList { "a\xff.txt", "a\xfe.txt" }
        << QByteArray("The name matches more than one file") << QStringLiteral("FOLDER/a\uFFFD....")
        << QStringLiteral("Cannot read a\uFFFD.txt: the name matches more than one file");
    QTest::newRow("U+FFFD itself beside a name that is not UTF-8")
        << "look-alikes" << QByteArrayList { "a\xef\xbf\xbd.txt", "a\xff.txt" }
        << QByteArray("The name matches more than one file") << QStringLiteral("FOLDER/a\uFFFD....")
        << QStringLiteral("Cannot read a\uFFFD.txt: the name matches more than one file");
}

void TestFileSelection::failures_are_told_and_keep_the_result()
{
    QFETCH(QString, kind);
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArray, reason);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    QTemporaryDir base;
    const QString folder = folder_of_length(base, FOLDER_LENGTH);
    QVERIFY2(!folder.isEmpty(), qPrintable(base.path()));
    RawFiles look_alikes;
    QString path = kind;
    if (kind == "removed") {
        path = write_file(folder + "/soon gone", "abc");
    } else if (kind == "fifo") {
        path = folder + "/fifo";
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "look-alikes") {
        for (const QByteArray& name : names)
            QVERIFY(!look_alikes.write(folder, name, name).isEmpty());
        path = folder + QStringLiteral("/a\uFFFD.txt");
    }

    MainWindow root;
    QVERIFY(show_exposed(root));
    control<QPlainTextEdit>(root, "hashtext")->setPlainText("abc");
    click(control(root, "btn"));
    QVERIFY(choose_in_dialog(root, path));
    QCOMPARE(path_line(root), shown.replace("FOLDER", folder));
    if (kind == "removed")
        QVERIFY(QFile::remove(path));

    // Returns at once: no read waits on a FIFO or device.
    const QByteArray written = standard_error_of([&] { click(control(root, "btnhashfile")); });
    QCOMPARE(result_box(root), ABC_SHA256);
    QCOMPARE(info_line(root), told);
    QVERIFY2(written.startsWith("kivo: cannot digest '" + path.toUtf8() + "': " + reason), written);
    QCOMPARE(written.count('\n'), 1);
}

void TestFileSelection::lists_a_folder_without_opening_its_files_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("listed");
    // Qt's dialog shows no FIFO; the rest of the folder must still show at once.
    QTest::newRow("FIFO without a writer") << "fifo" << QStringList { "notes.txt" };
    QTest::newRow("FIFO whose writer never writes") << "idle fifo" << QStringList { "notes.txt" };
    // A file on a stalled mount, as the test can make one: an open waits for the lease holder.
    QTest::newRow("file whose open blocks") << "leased" << QStringList { "notes.txt", "stalled" };
    // PNG's signature under a name that tells no type, which Qt's provider would read to tell.
    QTest::newRow("file whose name tells no type")
        << "picture" << QStringList { "notes.txt", "picture" };
}

// The dialog lists each entry by its name and metadata alone, so that no file can hold it up,
// and Esc closes it.
void TestFileSelection::lists_a_folder_without_opening_its_files()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, listed);
    QTemporaryDir folder;
    write_file(folder.filePath("notes.txt"), "notes");
    HeldOpen held;
    if (kind.endsWith("fifo")) {
        const QByteArray fifo = QFile::encodeName(folder.filePath("fifo"));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        if (kind == "idle fifo") {
            held.fd = ::open(fifo.constData(), O_RDWR | O_NONBLOCK); // a writer, never writing
            QVERIFY(held.fd >= 0);
        }
    } else if (kind == "leased") {
        const QString stalled = write_file(folder.filePath("stalled"), "stalled");
        std::signal(SIGIO, SIG_IGN); // sent to the holder when an open waits on its lease
        held.fd = ::open(QFile::encodeName(stalled).constData(), O_RDWR);
        QVERIFY(held.fd >= 0);
        if (::fcntl(held.fd, F_SETLEASE, F_WRLCK) != 0)
            QSKIP("the temporary folder's file system takes no leases");
    } else {
        write_file(folder.filePath("picture"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    }
    const OpenedEntries opened(folder.path());

    MainWindow root;
    QVERIFY(show_exposed(root));
    QStringList shown;
    bool closed_by_escape = false;
    QVERIFY(with_dialog(root, [&](QFileDialog& dialog) {
        type_into_name_field(dialog, folder.path());
        static_cast<void>(QTest::qWaitFor( // `shown` is compared below
            [&] { return (shown = listed_in(dialog, folder.path())) == listed; }));
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        closed_by_escape = !dialog.isVisible();
    }));
    QCOMPARE(shown, listed);
    QVERIFY(closed_by_escape);
    QCOMPARE(opened.names(), QStringList());
}

// Open, browse, choose, cancel and close: Qt's dialog keeps its history in QtProject.conf, which
// Kivo neither reads nor writes.
void TestFileSelection::session_leaves_the_configuration_folder_as_it_was()
{
    // Qt's dialog would open in list view with these, where it shows details by default.
    const QByteArray settings = "[FileDialog]\nviewMode=List\n";
    const QString settings_file = write_file(configuration.filePath("QtProject.conf"), settings);
    QTemporaryDir base;
    const QString folder = folder_of_length(base, FOLDER_LENGTH);
    QVERIFY2(!folder.isEmpty(), qPrintable(base.path()));
    const QString chosen = write_file(folder + "/chosen", "abc");

    QFileDialog::ViewMode view_mode = QFileDialog::List;
    {
        MainWindow root;
        QVERIFY(show_exposed(root));
        QVERIFY(with_dialog(root, [&](QFileDialog& dialog) {
            view_mode = dialog.viewMode();
            type_into_name_field(dialog, folder);
            static_cast<void>(QTest::qWaitFor(
                [&] { return listed_in(dialog, folder) == QStringList { "chosen" }; }));
            type_into_name_field(dialog, chosen);
        }));
        QCOMPARE(path_line(root), folder + "/cho...");
        QVERIFY(choose_in_dialog(root, QString()));
    }
    QCOMPARE(view_mode, QFileDialog::Detail);
    QDirIterator entries(configuration.path(),
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    QStringList names;
    while (entries.hasNext())
        names << entries.next();
    QCOMPARE(names, QStringList { settings_file });
    QFile file(settings_file);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), settings);
}

QTEST_MAIN(TestFileSelection)
#include "test_file_selection.moc"
