// SPDX-License-Identifier: MIT
#include "window/push_button_accessible.h"

#include "window/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPushButton>
#include <QTimer>

#include <chrono>

namespace {

// As long as Qt's own press takes to click: time enough for the answer to reach the bus before
// a click that ends the program.
constexpr std::chrono::milliseconds CLICK_DELAY { 100 };

class PushButtonAccessible : public QAccessibleWidget {
public:
    explicit PushButtonAccessible(QPushButton* button)
        : QAccessibleWidget(button, QAccessible::PushButton)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // Later, so that the call and its answer are done before the click runs what it runs
        // (a dialog's own event loop, the end of the program); each press on a timer of its own.
        if (action == pressAction())
            QTimer::singleShot(CLICK_DELAY, button(), &QAbstractButton::click);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
};

QAccessibleInterface* push_button_accessible(const QString& class_name, QObject* object)
{
    if (class_name != QLatin1String(QPushButton::staticMetaObject.className()))
        return nullptr;
    auto* button = static_cast<QPushButton*>(object);
    if (!qobject_cast<MainWindow*>(button->window()))
        return nullptr;
    return new PushButtonAccessible(button);
}

} // namespace

void press_push_buttons_once_each()
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(push_button_accessible);
        return true;
    }();
}
