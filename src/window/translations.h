// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

// Kivo in the user's language: its own catalogue and Qt's, so that Qt's file dialog speaks the
// same language as the window.

// Where Kivo's catalogues are: share/kivo/translations beside the program's bin folder, so that
// any prefix finds its own; the build tree lays out its programs and catalogues alike.
QString translations_folder();

// The user's locale for messages, as gettext's programs take it: the system's, unless the first
// of $LC_ALL, $LC_MESSAGES and $LANG that is set names the C locale (C, C.UTF-8, POSIX), where
// $LANGUAGE counts for nothing. Qt alone would take $LANGUAGE's first language then.
QLocale user_locale();

// Loads Kivo's catalogue from `folder` for the first of `locale`'s languages that has one, and
// Qt's own for that same language, replacing those an earlier call loaded. English, the language
// of the source texts, and the C locale load nothing: a language listed after English is never
// reached. Returns the language loaded ("de"), or the empty text for the source texts.
QString install_translations(const QLocale& locale, const QString& folder = translations_folder());
