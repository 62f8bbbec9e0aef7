// SPDX-License-Identifier: MIT
#include "window/my_title_bar.h"

#include "commands/command_gate.h"
#include "commands/result_display.h"
#include "window/about.h"
#include "window/layout.h"
#include "window/my_button.h"
#include "window/palette.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

namespace {

// To a screen reader the bar is a tool bar of the window, not a frame: Orca takes a frame for a
// window of its own, inactive, and says nothing of the focus moving to "?" or "x".
QAccessibleInterface* title_bar_accessible(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(MyTitleBar::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ToolBar);
    return nullptr;
}

} // namespace

MyTitleBar::MyTitleBar(QWidget* master, ResultDisplay& display, CommandGate& gate)
    : QFrame(master)
    , display_(display)
    , title_label(new QLabel(this))
    , close_button(new MyButton(this, QStringLiteral("x")))
    , other_button(new MyButton(this, QStringLiteral("?")))
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(title_bar_accessible);
        return true;
    }();
    // During a digest, at once: the digest stops on the way.
    gate.add_operation_button(
        *close_button, [master] { master->close(); }, [master] { master->close(); });
    gate.add_operation_button(*other_button, [this] { on_other(); });
    setObjectName(QStringLiteral("title_bar"));
    title_label->setObjectName(QStringLiteral("title_label"));
    close_button->setObjectName(QStringLiteral("close_button"));
    other_button->setObjectName(QStringLiteral("other_button"));
    close_button->setAccessibleName(tr("Close"));
    other_button->setAccessibleName(tr("About Kivo"));
    title_label->setTextFormat(Qt::PlainText);
    set_colours(TITLE_BACKGROUND, TITLE_BACKGROUND);
    set_title(QStringLiteral("Kivo"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // inside the one-pixel border of the style sheet
    layout->setSpacing(0);
    layout->addWidget(title_label, 0, Qt::AlignVCenter);
    layout->addStretch();
    layout->addWidget(other_button, 0, Qt::AlignVCenter);
    layout->addWidget(close_button, 0, Qt::AlignVCenter);
}

void MyTitleBar::set_title(const QString& new_title)
{
    title = new_title;
    title_label->setText(title);
}

void MyTitleBar::on_press(QMouseEvent* event)
{
    xwin = event->position().toPoint().x();
    ywin = event->position().toPoint().y();
    set_colours(TITLE_BACKGROUND_HELD, TITLE_BACKGROUND_HOVER);
    // A Wayland compositor ignores move() and places windows itself; there the press hands the
    // move to the compositor, which keeps the grabbed point under the pointer.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window()->windowHandle()->startSystemMove();
}

void MyTitleBar::on_move(QMouseEvent* event)
{
    const QPoint pointer = event->globalPosition().toPoint();
    window()->move(pointer.x() - xwin, pointer.y() - ywin);
}

void MyTitleBar::on_release(QMouseEvent*) { set_colours(TITLE_BACKGROUND, TITLE_BACKGROUND); }

void MyTitleBar::on_other()
{
    display_.set_info_line(QString());
    display_.set_result_text(about_text());
}

QList<QWidget*> MyTitleBar::focus_order() const { return { other_button, close_button }; }

// The label, and a button the pointer has left, pass their mouse events on to the bar; only
// a press on the bar's own surface starts a drag.
void MyTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        dragging = true;
        on_press(event);
    }
}

void MyTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging && (event->buttons() & Qt::LeftButton))
        on_move(event);
}

void MyTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging && event->button() == Qt::LeftButton) {
        dragging = false;
        on_release(event);
    }
}

void MyTitleBar::set_colours(const char* bar, const char* label)
{
    setStyleSheet(QStringLiteral("MyTitleBar { background: %1; border: %3px solid %2; }")
                      .arg(bar, TITLE_BACKGROUND)
                      .arg(layout::TITLE_BAR_BORDER));
    title_label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; }").arg(label, TITLE_FOREGROUND));
}
