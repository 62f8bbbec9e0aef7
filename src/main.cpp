// SPDX-License-Identifier: MIT
#include "desktop/platform.h"
#include "window/application.h"
#include "window/main_window.h"

#include <QApplication>

#include <variant>

int main(int argc, char* argv[])
{
    // --help and --version need no display, and a usage error opens none.
    const std::variant<StartRequest, int> request = read_command_line(argc, argv);
    if (const int* status = std::get_if<int>(&request))
        return *status;
    if (!apply_platform_choice(choose_platform()))
        return 1;
    // Qt sees no argument: FILE could be read as one of Qt's own options, such as "-reverse".
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    configure_application();
    MainWindow root;
    close_on_signals(root);
    const bool unsafe_teardown = teardown_is_unsafe();
    if (unsafe_teardown)
        end_event_loop_on_close(root);
    root.start_with(std::get<StartRequest>(request));
    root.show();
    const int status = QApplication::exec();
    if (unsafe_teardown)
        end_without_teardown(status);
    return status;
}
