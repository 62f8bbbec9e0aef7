// SPDX-License-Identifier: MIT
// The algorithm box and what it needs of Qt beyond a plain QComboBox: the key that closed its
// list kept from the window below, a choice told from a step, and the selections that come with
// the focus kept from a screen reader.
#include "window/algorithm_box.h"

#include "digest/algorithms.h"
#include "window/palette.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr int LIST_MARGINS = 24; // the open list's frame and its items' padding, with room to spare

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Ends the press of a key that closed the open list `list` with the list. Qt closes it on the
// key's ShortcutOverride, then hands the press to the window that the platform aimed the key at,
// and there to the widget with the focus. A key that waited for a digest was aimed before the
// list opened, at the main window, whose focus is by then the input field again: Return would
// type a line feed into it. On an idle window the press goes to the closed list, to no effect.
class ListClosingKey : public QObject {
public:
    ListClosingKey(QObject* parent, const QWidget& list)
        : QObject(parent)
        , list(list)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Stamp stamp { key->key(), key->timestamp() };
        if (event->type() == QEvent::ShortcutOverride) {
            if (list.isVisible())
                over_open_list = stamp;
            return false;
        }
        // The override and the press of one key carry its time stamp.
        const bool closed_by_it = over_open_list == stamp && !list.isVisible();
        over_open_list.reset();
        return closed_by_it;
    }

private:
    struct Stamp {
        int key;
        quint64 time;
        bool operator==(const Stamp&) const = default;
    };

    const QWidget& list;
    std::optional<Stamp> over_open_list; // the last key whose override came while the list showed
};

// While it lives, a screen reader is not told of changes of `field`'s text selection; every
// other change reaches it, or the handler installed before.
class QuietSelection {
public:
    explicit QuietSelection(const QObject& field)
        : outer_quiet(quiet)
        , outer_passed_to(passed_to)
    {
        passed_to = QAccessible::installUpdateHandler(&update);
        quiet = &field;
    }

    ~QuietSelection()
    {
        QAccessible::installUpdateHandler(passed_to);
        quiet = outer_quiet;
        passed_to = outer_passed_to;
    }

    QuietSelection(const QuietSelection&) = delete;
    QuietSelection& operator=(const QuietSelection&) = delete;

private:
    static void update(QAccessibleEvent* event)
    {
        if (event->type() == QAccessible::TextSelectionChanged && event->object() == quiet)
            return;
        // Through the handler from before, or with none through the platform's bridge to
        // screen readers.
        QAccessible::installUpdateHandler(passed_to);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(&update);
    }

    // The one field kept quiet, and where the other events go: Qt takes a plain function.
    static inline const QObject* quiet = nullptr;
    static inline QAccessible::UpdateHandler passed_to = nullptr;
    const QObject* outer_quiet;
    QAccessible::UpdateHandler outer_passed_to;
};

// An editable drop-down box that tells a choice from its open list apart. Qt reports a step
// with the arrow keys or the wheel on the closed box, Return after a name typed in full, and the
// focus leaving after one, by the same `activated` signal as a choice from the list; only a
// choice runs `on_choice`. The open list closes itself just before it reports a choice.
class ChoiceBox : public QComboBox {
public:
    ChoiceBox(QWidget* parent, std::function<void()> on_choice)
        : QComboBox(parent)
    {
        connect(this, &QComboBox::activated, this, [this, on_choice = std::move(on_choice)] {
            if (std::exchange(list_just_closed, false))
                on_choice();
        });
        new ListClosingKey(this, *view());
    }

    void showPopup() override
    {
        list_just_closed = false;
        QComboBox::showPopup();
    }

    void hidePopup() override
    {
        const bool open = view()->isVisible();
        QComboBox::hidePopup();
        list_just_closed = open;
    }

protected:
    // Input that reaches the box itself comes after the list closed without a choice (Escape, a
    // click outside it).
    void keyPressEvent(QKeyEvent* event) override
    {
        list_just_closed = false;
        QComboBox::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        list_just_closed = false;
        QComboBox::wheelEvent(event);
    }

    // Qt selects the whole name as Tab brings the focus in, so that typing replaces it, and
    // unselects it as the focus leaves; it tells a screen reader of each before the focus has
    // moved. Orca spoke both: the name and "selected" before the box, which says its name again,
    // and "Text unselected." as the focus left. Those changes come with the focus, which the
    // screen reader tells, and are kept from it; the user's own selections are not.
    void focusInEvent(QFocusEvent* event) override
    {
        const QuietSelection quiet(*lineEdit());
        QComboBox::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        list_just_closed = false;
        const QuietSelection quiet(*lineEdit());
        QComboBox::focusOutEvent(event);
    }

private:
    bool list_just_closed = false;
};

} // namespace

QComboBox* algorithm_box(QWidget* parent, std::function<void()> on_choice)
{
    auto* combo = new ChoiceBox(parent, std::move(on_choice));
    combo->setAccessibleName(QCoreApplication::translate("MainWindow", "Algorithm"));
    combo->setAccessibleDescription(QCoreApplication::translate("MainWindow", "Digest algorithm"));
    // On Linux Qt names an editable box by its text and leaves its name to the label it is the
    // buddy of: a label that never shows, so that a screen reader says "Algorithm".
    auto* name = new QLabel(QCoreApplication::translate("MainWindow", "Algorithm"), parent);
    name->setObjectName(QStringLiteral("algorithmlabel"));
    name->setBuddy(combo);
    name->hide();
    // Field, body and both bevel edges in one colour: the box shows flat.
    combo->setStyleSheet(
        QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %1; }")
            .arg(FIELD_BACKGROUND, ACCENT));
    combo->setEditable(true);
    // The field is what takes the focus, and unnamed a screen reader names it by its text.
    combo->lineEdit()->setAccessibleName(QCoreApplication::translate("MainWindow", "Algorithm"));
    // Typed text stays exactly as typed: no completion, and Return adds nothing to the list.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    QStringList cache;
    for (const std::string_view name : algos_available())
        cache << qt(name);
    combo->addItems(cache);
    combo->setCurrentIndex(combo->findText(qt(DEFAULT_ALGORITHM)));
    // The open list may be wider than the 70-pixel box, so that no name shows shortened.
    int widest_name = 0;
    for (const QString& name : cache)
        widest_name = std::max(widest_name, combo->view()->fontMetrics().horizontalAdvance(name));
    combo->view()->parentWidget()->setMinimumWidth(widest_name + LIST_MARGINS);
    combo->setMaxVisibleItems(static_cast<int>(cache.size())); // all twelve, without scrolling
    return combo;
}
