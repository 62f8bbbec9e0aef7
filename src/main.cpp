// SPDX-License-Identifier: MIT
#include "application.h"
#include "main_window.h"
#include "platform.h"

#include <QApplication>
#include <QIcon>

namespace {

// The project's icon at the sizes task bars and window lists use, compiled in, so that it
// shows without an icon theme or an SVG plugin.
QIcon window_icon()
{
    QIcon icon;
    for (const int size : { 16, 32, 48, 64, 128 })
        icon.addFile(QStringLiteral(":/icons/kivo-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!apply_platform_choice(choose_platform()))
        return 1;
    QApplication app(argc, argv);
    configure_application();
    QApplication::setWindowIcon(window_icon());
    int status = 0;
    {
        MainWindow root;
        root.show();
        status = QApplication::exec();
    }
    if (teardown_may_hang())
        end_without_teardown(status);
    return status;
}
