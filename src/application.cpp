// SPDX-License-Identifier: MIT
#include "application.h"

#include "fonts.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

namespace {

// The project's icon at the sizes dist/icons.cmake lists, compiled in, so that it
// shows without an icon theme or an SVG plugin.
QIcon window_icon()
{
    QIcon icon;
    for (const int size : { KIVO_ICON_SIZES })
        icon.addFile(QStringLiteral(":/icons/kivo-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

void configure_application()
{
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
