// SPDX-License-Identifier: MIT
// The installed desktop entry as desktops use it: started by GLib's launcher with a file, and
// listed by a real file manager, Thunar, in its "Open With" dialog for the files one verifies,
// without taking the place of the default application that the desktop's defaults list names.
#include "accessibility.h"
#include "compositors.h"
#include "files.h"
#include "kivo_on_x11.h"
#include "processes.h"
#include "x_server.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <optional>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

// The application that the desktop's defaults list names for disc images, installed for the
// user, as a desktop's own disc tool is.
const QByteArray OTHER_ENTRY = "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Disc Tool\n"
                               "Exec=true %f\n"
                               "MimeType=application/x-cd-image;\n";
const QByteArray DEFAULTS = "[Default Applications]\n"
                            "application/x-cd-image=org.example.DiscTool.desktop;\n";

// The processes that have become this one's children since it took in orphans: what a launcher
// started and left.
QList<qint64> adopted_children()
{
    QList<qint64> children;
    QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        QFile list(tasks.next() + QStringLiteral("/children"));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : list.readAll().split(' '))
            if (!pid.trimmed().isEmpty())
                children << pid.trimmed().toLongLong();
    }
    return children;
}

// Ends the adopted process `pid`, which this one reaps.
void end_adopted(qint64 pid)
{
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    int status = 0;
    ::waitpid(static_cast<pid_t>(pid), &status, 0);
}

} // namespace

class TestFileManagers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void launcher_starts_kivo_on_the_file();
    void open_with_lists_kivo_data();
    void open_with_lists_kivo();
    void cleanupTestCase();

private:
    QProcessEnvironment desktop() const;
    // The names that Thunar's "Open With" dialog lists for `path`, by heading; the dialog is
    // closed again.
    std::optional<QStringList> open_with_dialog(const QString& path);

    XServer x_server;
    QTemporaryDir prefix; // where Kivo is installed, as cmake --install puts it
    QTemporaryDir home; // the user's data, configuration and runtime folders
    std::optional<SessionBus> session;
    std::optional<AccessibilityBus> accessibility;
    QProcess thunar;
};

void TestFileManagers::initTestCase()
{
    const QString missing = missing_tools({ "Xvfb", "dbus-daemon", "thunar", "gio", "cmake",
        "update-desktop-database", "xclip", "xdotool", "xwininfo", "sha256sum" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(x_server.start(), qPrintable("Xvfb did not start: " + x_server.errors()));
    qputenv("DISPLAY", x_server.display().toLatin1());
    const Run install = run(QStringLiteral("cmake"),
        { "--install", QStringLiteral(KIVO_BUILD_DIR), "--prefix", prefix.path() });
    QVERIFY2(install.ok, install.err.constData());
    QVERIFY2(QFile::exists(prefix.filePath("share/applications/mimeinfo.cache")),
        "the install left the types' cache as it was");

    const QString applications = home.filePath("data/applications");
    QVERIFY(QDir().mkpath(applications) && QDir().mkpath(home.filePath("config")));
    QVERIFY(!write_file(applications + "/org.example.DiscTool.desktop", OTHER_ENTRY).isEmpty());
    QVERIFY(run("update-desktop-database", { applications }).ok);
    QVERIFY(!write_file(home.filePath("config/mimeapps.list"), DEFAULTS).isEmpty());

    session.emplace(home.path());
    QVERIFY2(!session->address.isEmpty(), "no session bus");
    // A launcher's program outlives the launcher; it becomes this process's child, to be ended
    // by its process id.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

void TestFileManagers::cleanupTestCase()
{
    stop_child(thunar);
    accessibility.reset();
}

QProcessEnvironment TestFileManagers::desktop() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const auto set = [&](const char* name, const QString& value) {
        environment.insert(QString::fromLatin1(name), value);
    };
    set("DISPLAY", x_server.display());
    set("DBUS_SESSION_BUS_ADDRESS", session->address);
    set("PATH", prefix.filePath("bin") + ':' + environment.value("PATH"));
    set("XDG_DATA_DIRS", prefix.filePath("share") + ":/usr/local/share:/usr/share");
    set("XDG_DATA_HOME", home.filePath("data"));
    set("XDG_CONFIG_HOME", home.filePath("config"));
    set("XDG_CACHE_HOME", home.filePath("cache"));
    set("XDG_RUNTIME_DIR", home.path());
    set("HOME", home.path());
    return environment;
}

// The desktop entry's Exec line with the file, as GLib's launcher runs it; the program's window
// shows the file's digest.
void TestFileManagers::launcher_starts_kivo_on_the_file()
{
    const QTemporaryDir files;
    const QByteArray content = "an image to verify\n";
    const QString path = write_file(files.filePath("debian 12.iso"), content);
    QVERIFY(!path.isEmpty());
    const Run launch = run(QStringLiteral("gio"),
        { "launch", prefix.filePath("share/applications/org.example.Kivo.desktop"), path }, {},
        desktop());
    QVERIFY2(launch.ok, launch.err.constData());

    qint64 kivo = 0;
    const auto started = [&] {
        for (const qint64 pid : adopted_children())
            if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget()
                == prefix.filePath("bin/kivo"))
                kivo = pid;
        return kivo != 0;
    };
    QVERIFY2(QTest::qWaitFor(started, WAIT_MS), "no kivo started");
    const bool shown = QTest::qWaitFor([&] { return !visible_windows(kivo).isEmpty(); }, WAIT_MS);
    const QByteArray copied = shown ? copy_result() : QByteArray();
    end_adopted(kivo);
    QVERIFY2(shown, "no window appeared");
    QCOMPARE(copied, reference_digest({ "sha256sum" }, content) + '\n');
}

void TestFileManagers::open_with_lists_kivo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("default_application"); // empty: not looked at
    const QByteArray binary("\x7f\x00\x01\x02 some bytes", 15);
    QTest::newRow("a disc image, whose default the desktop names")
        << "debian-12.iso" << binary << "Disc Tool";
    QTest::newRow("a disk image") << "raspios.img" << binary << "";
    QTest::newRow("a compressed disk image") << "raspios.img.xz" << binary << "";
    QTest::newRow("a tar archive") << "linux-6.1.tar.xz" << binary << "";
    QTest::newRow("a zip archive") << "release.zip" << QByteArray("PK\x03\x04", 4) << "";
    QTest::newRow("a Debian package") << "kivo_1.1_amd64.deb" << binary << "";
    QTest::newRow("an AppImage") << "Kivo.AppImage" << binary << "";
    QTest::newRow("a Windows installer") << "setup.exe" << QByteArray("MZ\x90\x00", 4) << "";
    QTest::newRow("bytes of no known type") << "firmware" << binary << "";
}

// Thunar lists Kivo among the applications recommended for the file's type.
void TestFileManagers::open_with_lists_kivo()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, default_application);
    const QTemporaryDir files;
    const QString path = write_file(files.filePath(name), content);
    QVERIFY(!path.isEmpty());

    const std::optional<QStringList> listed = open_with_dialog(path);
    QVERIFY2(listed, "no Open With dialog");
    const qsizetype defaults = listed->indexOf("Default Application");
    const qsizetype recommended = listed->indexOf("Recommended Applications");
    const qsizetype others = listed->indexOf("Other Applications");
    QVERIFY2(recommended >= 0 && others > recommended, qPrintable(listed->join(", ")));
    QVERIFY2(listed->mid(recommended + 1, others - recommended - 1).contains("Kivo"),
        qPrintable(listed->join(", ")));
    if (!default_application.isEmpty())
        QCOMPARE(listed->mid(defaults + 1, recommended - defaults - 1),
            QStringList { default_application });
}

std::optional<QStringList> TestFileManagers::open_with_dialog(const QString& path)
{
    if (thunar.state() == QProcess::NotRunning) {
        thunar.setProcessEnvironment(desktop());
        start_child(thunar, QStringLiteral("thunar"), { "--daemon" });
        accessibility.emplace(session->address);
    }
    QDBusConnection bus = QDBusConnection::connectToBus(session->address, "file manager");
    const QString service = QStringLiteral("org.xfce.FileManager");
    if (!QTest::qWaitFor(
            [&] { return bus.interface()->isServiceRegistered(service).value(); }, WAIT_MS))
        return std::nullopt;
    // What Thunar's "Open With Other Application..." shows.
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, "/org/xfce/FileManager", service, "DisplayChooserDialog");
    call << QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()) << false
         << x_server.display() << QString();
    if (bus.call(call).type() != QDBusMessage::ReplyMessage || !accessibility->connected())
        return std::nullopt;
    // Its heading names the file: "Open debian-12.iso and other files of type ... with:".
    const QString heading = "Open " + QFileInfo(path).fileName() + " and other files";
    QStringList names;
    const auto listed = [&] {
        const std::optional<Accessible> dialog
            = accessibility->wait_for(thunar.processId(), "Open With");
        names = dialog ? accessibility->names_under(*dialog) : QStringList();
        return !names.isEmpty() && names.front().startsWith(heading)
            && names.contains("Other Applications");
    };
    const bool shown = QTest::qWaitFor(listed, WAIT_MS);
    if (const std::optional<Accessible> cancel
        = accessibility->wait_for(thunar.processId(), "Cancel", Role::push_button))
        accessibility->press(*cancel);
    if (!shown)
        return std::nullopt;
    return names;
}

QTEST_GUILESS_MAIN(TestFileManagers)
#include "test_file_managers.moc"
