// SPDX-License-Identifier: MIT
#include "window/application.h"

#include "generated/icon_files.h"
#include "window/fonts.h"
#include "window/translations.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QStyleFactory>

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
