// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>

// A multi-line text field that stays quick with very long lines. Qt's plain-text layout frees a
// paragraph's shaped text after each layout and each paint, so every caret blink and every caret
// move worked through the whole paragraph again: with a pasted line of ten million characters
// and no break, the idle window used most of a core and answered seconds late. This field keeps
// the shaped text of its long paragraphs between paints; short ones are redone at no cost.
class TextField : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);
};
