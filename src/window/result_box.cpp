// SPDX-License-Identifier: MIT
#include "window/result_box.h"

#include "window/layout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>

#include <algorithm>
#include <optional>

namespace {

// What assistive technology sees of the box: read-only text, as Qt shows any text field, and
// the action "Press". Qt's own interface for text fields offers no action to press.
class ResultBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ResultBoxAccessible(ResultBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->spoken_text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            emit box()->pressed();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return { QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText) };
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    // The box has no selection; its caret is the one the screen reader moves.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor(box()->document());
        cursor.setPosition(std::clamp(position, 0, characterCount()));
        box()->setTextCursor(cursor);
    }

    QString text(int start, int end) const override
    {
        return box()->spoken_text().mid(start, end - start);
    }

    int characterCount() const override { return static_cast<int>(box()->spoken_text().size()); }

    // On the screen: the character's cell on its line, as the box shows it now.
    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(box()->document());
        cursor.setPosition(std::clamp(offset, 0, characterCount()));
        const QRect before = box()->cursorRect(cursor);
        cursor.movePosition(QTextCursor::NextCharacter);
        const QRect after = box()->cursorRect(cursor);
        const int width = after.top() == before.top()
            ? after.left() - before.left()
            : box()->fontMetrics().horizontalAdvance(text(offset, offset + 1));
        return { box()->viewport()->mapToGlobal(before.topLeft()),
            QSize(std::max(width, 0), before.height()) };
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return box()->cursorForPosition(box()->viewport()->mapFromGlobal(point)).position();
    }

    void scrollToSubstring(int start, int) override
    {
        QTextCursor cursor(box()->document());
        cursor.setPosition(std::clamp(start, 0, characterCount()));
        box()->setTextCursor(cursor);
        box()->ensureCursorVisible();
    }

    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    ResultBox* box() const { return static_cast<ResultBox*>(widget()); }
};

// Where a key moves the caret that a screen reader reads from; nothing for other keys.
std::optional<QTextCursor::MoveOperation> caret_move(const QKeyEvent& key)
{
    const bool word = key.modifiers() == Qt::ControlModifier;
    if (key.modifiers() != Qt::NoModifier && !word)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Left:
        return word ? QTextCursor::PreviousWord : QTextCursor::Left;
    case Qt::Key_Right:
        return word ? QTextCursor::NextWord : QTextCursor::Right;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return word ? std::nullopt : std::optional(QTextCursor::Up);
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return word ? std::nullopt : std::optional(QTextCursor::Down);
    case Qt::Key_Home:
        return word ? QTextCursor::Start : QTextCursor::StartOfLine;
    case Qt::Key_End:
        return word ? QTextCursor::End : QTextCursor::EndOfLine;
    default:
        return std::nullopt;
    }
}

QAccessibleInterface* result_box_accessible(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(ResultBox::staticMetaObject.className()))
        return new ResultBoxAccessible(static_cast<ResultBox*>(object));
    return nullptr;
}

} // namespace

ResultBox::ResultBox(QWidget* parent)
    : TextField(parent)
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(result_box_accessible);
        return true;
    }();
    setReadOnly(true);
    // No caret and no selection: a press anywhere copies the whole content instead.
    setTextInteractionFlags(Qt::NoTextInteraction);
    // A click leaves the keyboard focus where the user was typing.
    setFocusPolicy(Qt::TabFocus);
    viewport()->setCursor(Qt::PointingHandCursor);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { spoken = exact_text(*this); });
}

bool ResultBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit pressed();
        return true;
    }
    return TextField::viewportEvent(event);
}

void ResultBox::keyPressEvent(QKeyEvent* event)
{
    // Space presses the box as it presses a button; Qt's read-only text fields page down with it.
    if ((event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier)
        || event->matches(QKeySequence::Copy)) {
        event->accept();
        // A held key presses once, as a button takes it.
        if (!event->isAutoRepeat())
            emit pressed();
        return;
    }
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat())
            emit spell();
        return;
    }
    if (const std::optional<QTextCursor::MoveOperation> move = caret_move(*event)) {
        event->accept();
        const bool page = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
        QTextCursor caret = textCursor();
        caret.movePosition(*move, QTextCursor::MoveAnchor, page ? layout::TEXT_FIELD_LINES : 1);
        // In one step, which Qt tells a screen reader of: a page is spoken from where it ends.
        setTextCursor(caret);
        ensureCursorVisible();
        return;
    }
    TextField::keyPressEvent(event);
}
