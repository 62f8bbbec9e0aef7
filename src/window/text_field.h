// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>

#include <optional>

class QKeyEvent;

// A multi-line text field that holds every character exactly as it came in and stays quick with
// very long lines.
//
// Qt's text document takes U+FDD0 and U+FDD1 for the start and end of a frame and splits the text
// there, so pasted, dropped or typed they came out as line breaks. This field keeps each as an
// inline object standing for the character: exact_text() and copying give the character back,
// undo and redo treat it as one character, and it shows as U+FFFD.
//
// Long paragraphs keep their layout between paints and are not shaped: see text_field.cpp.
//
// Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab move the keyboard focus on and back.
class TextField : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Inserts `text` at the caret, in place of the selection, as one step to undo.
    void insert_exact(QTextCursor& cursor, const QString& text);
};

// Whether `key` is Ctrl+Tab, which moves the keyboard focus on (true), or Ctrl+Shift+Tab, which
// moves it back (false); nothing for any other key.
std::optional<bool> focus_key_forwards(const QKeyEvent& key);

// The text of a text field exactly as entered. QPlainTextEdit::toPlainText() would turn each
// no-break space into a plain space; here only line breaks change, each to a single line feed.
QString exact_text(const QPlainTextEdit& field);
