// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QStringList>

class QComboBox;
class QLabel;
class QWidget;

namespace layout {
struct Control;
}

// The window is laid out in fixed pixels, so it holds text only up to a certain size. These keep
// the desktop's font family and make the font smaller only where a text would not fit.

// `desktop` where the layout holds it; else its family at the largest pixel size at which three
// lines fill neither text field past its box, the buttons' captions and the title bar fit their
// heights and widths, and "File: " ends before the path line covers it. The captions are the
// source texts: the window has the same font in every language.
QFont layout_font(const QFont& desktop);

// Makes the font of `widget`, placed as `control`, smaller where needed until the control's
// caption in the user's language fits the width the layout leaves it: a translation longer than
// the source text shrinks its own control only.
void fit_caption(QWidget& widget, const layout::Control& control);

// The height of a text field in `font`: three lines, each its line spacing rounded up to whole
// pixels as Qt's text layout rounds each line, and both paddings.
int text_field_height(const QFont& font);

// Makes the label's font smaller, where needed, until its text fits the label's width.
void fit_label(QLabel& label);

// Shows on `label` the first of `forms`, one text from its longest form to its shortest, that
// fits the label at the window's font, never smaller while a shorter form fits; else the last,
// made smaller until it fits.
void show_fitting(QLabel& label, const QStringList& forms);

// Makes the font of the drop-down box's text field smaller, where needed, until each name of its
// list shows whole in the field.
void fit_drop_down_text(QComboBox& combo);
