// SPDX-License-Identifier: MIT
#include "application.h"
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    configure_application();
    MainWindow root;
    root.show();
    return QApplication::exec();
}
