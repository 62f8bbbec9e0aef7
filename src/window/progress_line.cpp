// SPDX-License-Identifier: MIT
#include "window/progress_line.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>

namespace {

// Shows the line as a progress bar with a value interface, and reads everything it reports from
// the line when asked.
class ProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(ProgressLine* line)
        : QAccessibleWidget(line, QAccessible::ProgressBar)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Without this cast, a screen reader would find no value to read.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return line()->text();
        return QAccessibleWidget::text(kind);
    }

    // With no percent, the value and the maximum are both 0. With 42, the value is 42 of 100.
    QVariant currentValue() const override { return line()->percent().value_or(0); }
    // Ignored, so only show_progress() sets the value.
    void setCurrentValue(const QVariant&) override { }
    QVariant maximumValue() const override { return line()->percent() ? 100 : 0; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    ProgressLine* line() const { return static_cast<ProgressLine*>(widget()); }
};

QAccessibleInterface* progress_accessible(const QString& class_name, QObject* object)
{
    // Returning nullptr for any other class leaves that class to Qt's other factories.
    if (class_name == QLatin1String(ProgressLine::staticMetaObject.className()))
        return new ProgressAccessible(static_cast<ProgressLine*>(object));
    return nullptr;
}

} // namespace

ProgressLine::ProgressLine(QWidget* parent)
    : QLabel(parent)
{
    // The static's initialiser runs once, so the factory is installed only once, by the first line
    // built.
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(progress_accessible);
        return true;
    }();
    // A label without a name of its own tells each new text as a change of its name; the
    // accessible above reads the text instead.
    setAccessibleName(QCoreApplication::translate("ProgressLine", "progress"));
    hide();
}

void ProgressLine::show_progress(const QString& line, std::optional<int> percent)
{
    setText(line);
    show();
    // The text is always replaced, but a value event is sent only on a change. Two calls with 42
    // send one event. A call with no percent after 42 sends 0.
    if (percent == percent_)
        return;
    percent_ = percent;
    QAccessibleValueChangeEvent changed(this, percent.value_or(0));
    QAccessible::updateAccessibility(&changed);
}
