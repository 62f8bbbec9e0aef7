// SPDX-License-Identifier: MIT
#include "application.h"
#include "main_window.h"
#include "platform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!apply_platform_choice(choose_platform()))
        return 1;
    QApplication app(argc, argv);
    configure_application();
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
