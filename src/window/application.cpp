// SPDX-License-Identifier: MIT
#include "window/application.h"

#include "commands/digest_in_progress.h"
#include "desktop/termination_signals.h"
#include "generated/icon_files.h"
#include "rules/command_line.h"
#include "rules/descriptions.h"
#include "rules/local_path.h"
#include "window/fonts.h"
#include "window/translations.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QStyleFactory>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// Points Qt's settings files where none can be read or written, for the whole program, which is
// why start-up does it. Qt's file dialog reads its history and last folder from QtProject.conf in
// the configuration folder when it is made, and writes them there when it is destroyed, around the
// desktop's dialog too. Kivo reads no configuration and stores nothing: Qt's settings files are
// looked for under /dev/null, which is no folder, so none can be read or created there.
void keep_no_settings()
{
    for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
        for (const QSettings::Scope scope : { QSettings::UserScope, QSettings::SystemScope })
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}

// The project's icon at each size dist/icons.cmake renders, compiled in, so that it shows
// without an icon theme or an SVG plugin. Given the size, Qt reads a file only when that size is
// asked for.
QIcon window_icon()
{
    QIcon icon;
    for (const IconFile& file : ICON_FILES)
        icon.addFile(QString::fromLatin1(file.resource), QSize(file.size, file.size));
    return icon;
}

// The working folder in the form `fileloc` keeps; empty when it has been removed.
QString working_folder()
{
    std::vector<char> name(4096);
    while (::getcwd(name.data(), name.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        name.resize(name.size() * 2);
    }
    return path_of_local_file_name(name.data());
}

} // namespace

void configure_application()
{
    keep_no_settings(); // before anything made here could read a settings file
    install_translations(user_locale()); // before any text is made
    QApplication::setApplicationName(QStringLiteral("Kivo"));
    QApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Kivo"));
    QApplication::setWindowIcon(window_icon());
    // The flat "clam" look of the drop-down box. Qt has no theme of that name; Fusion, its flat
    // and platform-neutral style, is the nearest, and with the box's style sheet it draws no
    // bevel. Set before any control exists, so that none is polished twice.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The window is laid out in fixed pixels: the desktop's font, but no larger than that holds.
    QApplication::setFont(layout_font(QApplication::font()));
}

void close_on_signals(QWidget& window)
{
    close_on_termination_signals(window, &DigestInProgress::pass_events_soon);
}

std::variant<StartRequest, int> read_command_line(int argc, const char* const argv[])
{
    QStringList arguments;
    // Each argument's exact bytes, also those that are not UTF-8, as a file's name may hold.
    for (int i = 1; i < argc; ++i)
        arguments << path_of_local_file_name(argv[i]);
    // The answers to the command line come in the user's language, which Qt's translation gives
    // only through an application object; the window's is made once the display is chosen.
    // Without arguments there is nothing to answer.
    int qt_argc = 1;
    char* qt_argv[] = { const_cast<char*>(argv[0]), nullptr };
    std::optional<QCoreApplication> translating;
    if (argc > 1 && QCoreApplication::instance() == nullptr) {
        translating.emplace(qt_argc, qt_argv);
        install_translations(user_locale());
    }
    const CommandLine line = parse_command_line(arguments);
    switch (line.request) {
    case CommandLine::Request::help:
        std::fputs(qUtf8Printable(help_text()), stdout);
        return 0;
    case CommandLine::Request::version:
        std::puts("kivo " KIVO_VERSION);
        return 0;
    case CommandLine::Request::usage_error:
        std::fprintf(stderr, "kivo: %s\n%s\n%s\n", qUtf8Printable(line.error),
            qUtf8Printable(usage_line()),
            qUtf8Printable(QCoreApplication::translate(
                "CommandLine", "Try 'kivo --help' for more information.")));
        return 2;
    case CommandLine::Request::window:
        break;
    }

    StartRequest request;
    if (line.algorithm)
        request.algorithm = QString::fromLatin1(
            line.algorithm->name.data(), static_cast<qsizetype>(line.algorithm->name.size()));
    if (!line.file)
        return request;
    const std::optional<QString> path = path_of_argument(*line.file, working_folder());
    // A URI of another host or scheme names no local file; the empty text, or a relative path
    // once the working folder is gone, names none at all.
    const bool uri = line.file->contains(QStringLiteral("://"));
    const QString reason = path ? why_unreadable(*path)
        : uri                   ? QStringLiteral("Not a local file")
                                : QStringLiteral("No such file or directory");
    if (reason.isEmpty()) {
        request.file = *path;
        return request;
    }
    const QString name = readable_path(path.value_or(*line.file));
    std::fprintf(stderr, "kivo: cannot read '%s': %s\n", qUtf8Printable(printable_path(name)),
        qUtf8Printable(reason));
    // The info line's sentence is made once the window runs, in the language it loads.
    request.unreadable = name;
    request.reason = reason;
    return request;
}
