// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QString;

// A click on the result box: puts `content` and one line feed on the system clipboard, lets the
// change take effect, then has the window show its notice (`show_notice`), which the command
// only asks for.
void copytextbox(const QString& content, const std::function<void()>& show_notice);
