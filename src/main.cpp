// SPDX-License-Identifier: MIT
#include "desktop/platform.h"
#include "desktop/termination_signals.h"
#include "window/application.h"
#include "window/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!apply_platform_choice(choose_platform()))
        return 1;
    QApplication app(argc, argv);
    configure_application();
    MainWindow root;
    close_on_termination_signals(root);
    const bool unsafe_teardown = teardown_is_unsafe();
    if (unsafe_teardown)
        end_event_loop_on_close(root);
    root.show();
    const int status = QApplication::exec();
    if (unsafe_teardown)
        end_without_teardown(status);
    return status;
}
