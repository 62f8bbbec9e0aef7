// SPDX-License-Identifier: MIT
#pragma once

// The window's colours, as Qt colour names ("orange" is 255, 165, 0). The window has only five,
// orange and the greys #222, #333, #888 and #eee, besides the clipboard verdict's green and red,
// so several names share one on purpose: the
// title bar looks the same at rest, hovered and held, and a hovered button is a plain orange block
// whose orange caption no longer shows.
inline constexpr const char* TITLE_FOREGROUND = "orange";
inline constexpr const char* TITLE_BACKGROUND = "#222";
inline constexpr const char* TITLE_BACKGROUND_HOVER = "#222";
inline constexpr const char* BUTTON_FOREGROUND = "orange";
inline constexpr const char* BUTTON_BACKGROUND = TITLE_BACKGROUND;
inline constexpr const char* BUTTON_FOREGROUND_HOVER = BUTTON_FOREGROUND;
inline constexpr const char* BUTTON_BACKGROUND_HOVER = "orange";
inline constexpr const char* WINDOW_BACKGROUND = "#333";

// The title bar while it is held: the same grey as at rest, so holding it shows no change.
inline constexpr const char* TITLE_BACKGROUND_HELD = TITLE_BACKGROUND;

// The controls on the panel. Labels and the result box take the panel's own WINDOW_BACKGROUND.
inline constexpr const char* ACCENT = "orange"; // edges, buttons, captions, info and notice
// The input field and the drop-down box: the title bar's grey.
inline constexpr const char* FIELD_BACKGROUND = TITLE_BACKGROUND;
inline constexpr const char* FIELD_TEXT = "#eee"; // typed text, results and the path
inline constexpr const char* FIELD_FRAME = "#888"; // the frame around the input field

// The clipboard's verdict, told in words and glyphs too, so that colour only adds to them.
inline constexpr const char* VERDICT_MATCH = "#8d8";
inline constexpr const char* VERDICT_MISMATCH = "#f77";

// The focus ring around an orange button or the result box, drawn only while it has the
// keyboard focus (the text fields show their caret instead).
inline constexpr const char* FOCUS_RING = ACCENT;
