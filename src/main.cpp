// SPDX-License-Identifier: MIT
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivo"));
    QApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    // Lets desktops match the window to its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.example.Kivo"));
    MainWindow root;
    root.show();
    return QApplication::exec();
}
