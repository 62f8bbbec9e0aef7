// SPDX-License-Identifier: MIT
#include "window/fonts.h"

#include "window/layout.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>
#include <functional>

namespace {

// Nothing is legible below this; a font that fits nowhere above it is used at this size.
constexpr int SMALLEST_PIXEL_SIZE = 6;

// What the layout leaves for text, in window pixels. The input field has to end inside the grey
// frame behind it, and the result box above the orange bottom edge.
constexpr int INPUT_FIELD_ROOM = layout::btndummy1.box.bottom() + 1 - layout::hashtext.box.y();
constexpr int RESULT_BOX_ROOM = layout::btndummy3.box.y() - layout::hashedresultbox.box.y();
// The title bar ends above the separator; its border and the padding above and below the text
// of its buttons leave the rest for one line.
constexpr int TITLE_LINE_ROOM
    = layout::btndummy2.box.y() - 2 * layout::TITLE_BAR_BORDER - 2 * layout::TITLE_BUTTON_PADDING_Y;
// "File: " has to end where the path line, which lies above it, starts.
constexpr int FILE_CAPTION_ROOM = layout::filelocationlabel.box.x() - layout::fileinfolabel.box.x();
// A line edit keeps 2 pixels free on either side of its text and one more for the caret after
// the last character; a text any wider scrolls.
constexpr int LINE_EDIT_MARGINS = 2 * 2 + 1;

// `font` where `fits` holds for it; else its family at the largest pixel size where it does.
QFont largest_fitting(const QFont& font, const std::function<bool(const QFont&)>& fits)
{
    if (fits(font))
        return font;
    QFont smaller = font;
    for (int size = QFontInfo(font).pixelSize() - 1; size > SMALLEST_PIXEL_SIZE; --size) {
        smaller.setPixelSize(size);
        if (fits(smaller))
            return smaller;
    }
    smaller.setPixelSize(SMALLEST_PIXEL_SIZE);
    return smaller;
}

// The width that the layout leaves the caption of `control`: the flat buttons have no padding,
// and "File: " ends where the path line starts.
int caption_room(const layout::Control& control)
{
    return qstrcmp(control.name, layout::fileinfolabel.name) == 0 ? FILE_CAPTION_ROOM
                                                                  : control.box.width();
}

// The caption as the source texts have it: the window's font is the same in every language.
int source_caption_width(const QFontMetrics& metrics, const layout::Control& control)
{
    return metrics.horizontalAdvance(QString::fromUtf8(control.caption).trimmed());
}

bool layout_holds(const QFont& font)
{
    const QFontMetrics metrics(font);
    const bool captions_fit
        = std::ranges::all_of(layout::BUTTONS, [&](const layout::Control& button) {
              return source_caption_width(metrics, button) <= caption_room(button);
          });
    return text_field_height(font) <= std::min(INPUT_FIELD_ROOM, RESULT_BOX_ROOM)
        && metrics.height() <= std::min(TITLE_LINE_ROOM, layout::BUTTON_SIZE.height())
        && captions_fit
        && source_caption_width(metrics, layout::fileinfolabel)
        <= caption_room(layout::fileinfolabel);
}

} // namespace

QFont layout_font(const QFont& desktop) { return largest_fitting(desktop, layout_holds); }

int text_field_height(const QFont& font)
{
    return layout::TEXT_FIELD_LINES * qCeil(QFontMetricsF(font).lineSpacing())
        + 2 * layout::TEXT_FIELD_PADDING;
}

void fit_caption(QWidget& widget, const layout::Control& control)
{
    const QString text = layout::caption(control).trimmed(); // spaces at the end show nothing
    const int room = caption_room(control);
    const QFont fitting = largest_fitting(widget.font(),
        [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(text) <= room; });
    if (fitting != widget.font())
        widget.setFont(fitting);
}

void fit_label(QLabel& label)
{
    const QString text = label.text();
    const int room = label.contentsRect().width() - 2 * label.margin();
    label.setFont(largest_fitting(label.font(),
        [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(text) <= room; }));
}

void show_fitting(QLabel& label, const QStringList& forms)
{
    const QFont font = label.parentWidget()->font();
    const int room = label.contentsRect().width() - 2 * label.margin();
    const auto fitting = std::ranges::find_if(forms,
        [&](const QString& form) { return QFontMetrics(font).horizontalAdvance(form) <= room; });
    label.setText(fitting != forms.end() ? *fitting : forms.back());
    label.setFont(font);
    fit_label(label);
}

void fit_drop_down_text(QComboBox& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    const int room
        = combo.style()
              ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo)
              .width()
        - LINE_EDIT_MARGINS;
    QLineEdit* field = combo.lineEdit();
    field->setFont(largest_fitting(field->font(), [&](const QFont& font) {
        const QFontMetrics metrics(font);
        for (int i = 0; i < combo.count(); ++i)
            if (metrics.horizontalAdvance(combo.itemText(i)) > room)
                return false;
        return true;
    }));
}
