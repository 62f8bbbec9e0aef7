// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Nothing is legible below this; a font that fits nowhere above it is used at this size.
constexpr int SMALLEST_PIXEL_SIZE = 6;

// What the layout leaves for text, in window pixels. The input field starts at y 62 and has to
// end inside the grey frame, which ends at y 121; the result box starts at y 174 and has to end
// above the orange bottom edge at y 239.
constexpr int INPUT_FIELD_ROOM = 121 - 62;
constexpr int RESULT_BOX_ROOM = 239 - 174;
// The title bar ends above the separator at y 23; its one-pixel border and the 2-pixel padding
// above and below the text of its buttons leave the rest for one line.
constexpr int TITLE_LINE_ROOM = 23 - 2 * 1 - 2 * 2;
// The flat buttons are 60 × 18, without padding.
constexpr QSize BUTTON_ROOM { 60, 18 };
constexpr std::array BUTTON_CAPTIONS { "open", "Kivo text", "Kivo file" };
// "File: " starts at x 10; the path line, which lies above it, starts at x 41.
constexpr int FILE_CAPTION_ROOM = 41 - 10;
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
    const bool captions_fit = std::ranges::all_of(BUTTON_CAPTIONS, [&](const char* caption) {
        return metrics.horizontalAdvance(QString::fromLatin1(caption)) <= BUTTON_ROOM.width();
    });
    return text_field_height(font) <= std::min(INPUT_FIELD_ROOM, RESULT_BOX_ROOM)
        && metrics.height() <= std::min(TITLE_LINE_ROOM, BUTTON_ROOM.height()) && captions_fit
        && metrics.horizontalAdvance(QStringLiteral("File:")) <= FILE_CAPTION_ROOM;
}

} // namespace

QFont layout_font(const QFont& desktop) { return largest_fitting(desktop, layout_holds); }

int text_field_height(const QFont& font)
{
    return TEXT_FIELD_LINES * qCeil(QFontMetricsF(font).lineSpacing()) + 2 * TEXT_FIELD_PADDING;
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
