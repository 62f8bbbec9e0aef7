// SPDX-License-Identifier: MIT
#include "window/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* announcer_accessible(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(Announcer::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* parent)
    : QWidget(parent)
{
    // Installs the factory once per process, by the first Announcer made: a function-local static
    // is initialised only once.
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(announcer_accessible);
        return true;
    }();
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::say(const QString& sentence)
{
    // Hidden first, so that showing again is a new appearance and a repeated sentence is spoken
    // anew; text of only spaces leaves it hidden.
    hide();
    if (sentence.trimmed().isEmpty())
        return;
    setAccessibleName(sentence);
    show();
}
