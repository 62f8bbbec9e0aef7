// SPDX-License-Identifier: MIT
// The start-up baseline: the least a Qt Widgets program does to show a window of Kivo's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setGeometry(200, 200, 400, 240);
    window.show();
    return QApplication::exec();
}
