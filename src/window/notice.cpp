// SPDX-License-Identifier: MIT
// A notice is a plain label with a mark that the accessibility factory here reads, so that the
// label's own look and placing stay the window's.
#include "window/notice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

constexpr const char* NOTICE = "kivo_notice";

QAccessibleInterface* notice_accessible(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String("QLabel") && object->property(NOTICE).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

QLabel* notice(QLabel* line, const QString& text)
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(notice_accessible);
        return true;
    }();
    line->setProperty(NOTICE, true);
    line->setText(text);
    line->setAccessibleName(line->text());
    line->hide();
    return line;
}
