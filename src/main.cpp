// SPDX-License-Identifier: MIT
#include "main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    MainWindow root;
    root.show();
    return QApplication::exec();
}
