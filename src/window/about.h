// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The project page, until Kivo has a domain of its own.
inline constexpr const char* PROJECT_PAGE = "https://kivo.example.org/";

// Lines 4 to 57 of the about text: 54 lines joined by line feeds, none after the last;
// untranslated, as about_text() translates it.
extern const char* const ABOUT_TRAILER;

// "Kivo v<version>", the project page, a single space, then ABOUT_TRAILER in the user's
// language, joined by line feeds.
QString about_text();
