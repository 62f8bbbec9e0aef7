// SPDX-License-Identifier: MIT
#include "window/fonts.h"

#include "window/layout.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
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

bool layout_holds(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The flat buttons have no padding.
    const bool captions_fit
        = std::ranges::all_of(layout::BUTTONS, [&](const layout::Control& button) {
              return metrics.horizontalAdvance(layout::caption(button))
                  <= layout::BUTTON_SIZE.width();
          });
    return text_field_height(font) <= std::min(INPUT_FIELD_ROOM, RESULT_BOX_ROOM)
        && metrics.height() <= std::min(TITLE_LINE_ROOM, layout::BUTTON_SIZE.height())
        && captions_fit
        && metrics.horizontalAdvance(layout::caption(layout::fileinfolabel).trimmed())
        <= FILE_CAPTION_ROOM;
}

} // namespace

QFont layout_font(const QFont& desktop) { return largest_fitting(desktop, layout_holds); }

int text_field_height(const QFont& font)
{
    return layout::TEXT_FIELD_LINES * qCeil(QFontMetricsF(font).lineSpacing())
        + 2 * layout::TEXT_FIELD_PADDING;
}

void fit_label(QLabel& label)
{
    const QString text = label.text();
    const int room = label.contentsRect().width() - 2 * label.margin();
    label.setFont(largest_fitting(label.font(),
        [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(text) <= room; }));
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
