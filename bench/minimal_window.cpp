// SPDX-License-Identifier: MIT
// The start-up baselines: the least a Qt Widgets program does to show a window of Kivo's size,
// and (built with SHOW_TEXT) the same window showing one line of text, which makes Qt load its
// fonts as every window with text must.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setGeometry(200, 200, 400, 240);
#ifdef SHOW_TEXT
    QLabel line(QStringLiteral("Kivo"), &window);
#endif
    window.show();
    return QApplication::exec();
}
