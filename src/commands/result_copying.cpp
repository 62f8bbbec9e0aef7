// SPDX-License-Identifier: MIT
#include "commands/result_copying.h"

#include <QApplication>
#include <QClipboard>

void copytextbox(const QString& content, const std::function<void()>& show_notice)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(content + u'\n');
    // The clipboard change and any redraw still waiting take effect before the notice shows,
    // so the notice never appears ahead of what it announces. The user's input waits, as during
    // a digest: a click or key handled here would run in the middle of the copy.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    show_notice();
}
