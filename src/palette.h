// SPDX-License-Identifier: MIT
#pragma once

// The window's colours, as Qt colour names ("orange" is 255, 165, 0).
inline constexpr const char* TITLE_FOREGROUND = "orange";
inline constexpr const char* TITLE_BACKGROUND = "#222";
inline constexpr const char* TITLE_BACKGROUND_HOVER = "#222";
inline constexpr const char* BUTTON_FOREGROUND = "orange";
inline constexpr const char* BUTTON_BACKGROUND = TITLE_BACKGROUND;
inline constexpr const char* BUTTON_FOREGROUND_HOVER = BUTTON_FOREGROUND;
inline constexpr const char* BUTTON_BACKGROUND_HOVER = "orange";
inline constexpr const char* WINDOW_BACKGROUND = "#333";
