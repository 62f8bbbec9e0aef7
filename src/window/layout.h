// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QRect>
#include <QString>

// The window's layout, in window pixels: where each control sits and what it says. The window
// places its controls from here and the font rules fit the text to these boxes, so moving a
// control here moves what the fonts are measured against.

namespace layout {

struct Control {
    const char* name; // the control's objectName
    QRect box; // a height of 0 keeps the control's natural height
    const char* caption = nullptr; // untranslated: caption() gives what shows
};

// What `control` says, in the user's language.
inline QString caption(const Control& control)
{
    return QCoreApplication::translate("MainWindow", control.caption);
}

inline constexpr QRect WINDOW_GEOMETRY { 200, 200, 400, 240 };

// The flat buttons share one size.
inline constexpr QSize BUTTON_SIZE { 60, 18 };

// The title bar's one-pixel border, and the padding around the captions of its buttons.
inline constexpr int TITLE_BAR_BORDER = 1;
inline constexpr int TITLE_BUTTON_PADDING_X = 5;
inline constexpr int TITLE_BUTTON_PADDING_Y = 2;

// Filled rectangles: the grey frame behind the input field and the orange edges. The side edges
// are 250 high and are clipped at the window's bottom.
inline constexpr Control btndummy1 { "btndummy1", { 9, 61, 382, 60 } };
inline constexpr Control btndummy2 { "btndummy2", { 0, 23, 400, 1 } }; // under the title bar
inline constexpr Control btndummy3 { "btndummy3", { 0, 239, 400, 1 } };
inline constexpr Control btndummy4 { "btndummy4", { 0, 0, 400, 1 } };
inline constexpr Control btndummy5 { "btndummy5", { 0, 0, 1, 250 } };
inline constexpr Control btndummy6 { "btndummy6", { 399, 0, 1, 250 } };

// The text fields show three lines between paddings of 5 pixels, so the font decides their
// height; the rest scrolls.
inline constexpr int TEXT_FIELD_LINES = 3;
inline constexpr int TEXT_FIELD_PADDING = 5;
inline constexpr Control hashtext { "hashtext", { 10, 62, 380, 0 } };
inline constexpr Control hashedresultbox { "hashedresultbox", { 6, 174, 390, 0 } };

inline constexpr Control combo { "combo", { 10, 130, 70, 0 } };

inline constexpr Control btnopenfile { "btnopenfile", { { 330, 34 }, BUTTON_SIZE },
    //: A button 60 pixels wide that chooses the file to digest.
    QT_TRANSLATE_NOOP("MainWindow", "open") };
inline constexpr Control btn { "btn", { { 330, 130 }, BUTTON_SIZE },
    //: A button 60 pixels wide that digests the typed text; "Kivo" stands for "digest".
    QT_TRANSLATE_NOOP("MainWindow", "Kivo text") };
inline constexpr Control btnhashfile { "btnhashfile", { { 260, 130 }, BUTTON_SIZE },
    //: A button 60 pixels wide that digests the chosen file.
    QT_TRANSLATE_NOOP("MainWindow", "Kivo file") };
inline constexpr Control BUTTONS[] { btnopenfile, btn, btnhashfile };
// What "Kivo file" reads while it digests a file.
inline constexpr Control STOP { "btnhashfile", btnhashfile.box,
    QT_TRANSLATE_NOOP("MainWindow", "Stop") };

inline constexpr Control fileinfolabel { "fileinfolabel", { 10, 34, 40, 0 },
    //: Before the chosen file's path, which starts 31 pixels to its right: five letters or so.
    QT_TRANSLATE_NOOP("MainWindow", "File: ") };
inline constexpr Control filelocationlabel { "filelocationlabel", { 41, 34, 280, 0 },
    QT_TRANSLATE_NOOP("MainWindow", "No file selected.") };

// Filled later, above everything else: the info line, and the copy notice, which sits in the gap
// between the drop-down box and "Kivo file".
inline constexpr Control hashinfolabel { "hashinfolabel", { 10, 158, 380, 0 } };
inline constexpr Control copiedlabel { "copiedlabel", { 110, 130, 114, 0 },
    //: For 3 seconds after each copy, in 114 pixels; a screen reader says it too.
    QT_TRANSLATE_NOOP("MainWindow", "Copied to clipboard") };
// Whether the digest shown is the one the clipboard holds: in the copy notice's place, across
// the whole gap, as its texts are longer.
inline constexpr Control verdictlabel { "verdictlabel", { 84, 130, 172, 0 } };

} // namespace layout
