// SPDX-License-Identifier: MIT
#include "application.h"

#include <QApplication>
#include <QStyleFactory>

void configure_application()
{
    QApplication::setApplicationName(QStringLiteral("Kivo"));
    QApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Kivo"));
    // The drop-down box is drawn flat, like Tk's "clam" theme. Qt has no such theme; Fusion is
    // its flat, platform-neutral style, and with the box's style sheet it draws no bevel. Set
    // before any control exists, so that none is polished twice.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}
