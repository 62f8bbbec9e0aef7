// SPDX-License-Identifier: MIT
#include "application.h"

#include "fonts.h"

#include <QApplication>
#include <QStyleFactory>

void configure_application()
{
    QApplication::setApplicationName(QStringLiteral("Kivo"));
    QApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Kivo"));
    // The flat "clam" look of the drop-down box. Qt has no theme of that name; Fusion, its flat
    // and platform-neutral style, is the nearest, and with the box's style sheet it draws no
    // bevel. Set before any control exists, so that none is polished twice.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The window is laid out in fixed pixels: the desktop's font, but no larger than that holds.
    QApplication::setFont(layout_font(QApplication::font()));
}
