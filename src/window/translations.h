// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

// Kivo in the user's language: its own catalogue and Qt's, so that Qt's file dialog speaks the
// same language as the window.

// Where Kivo's catalogues are: share/kivo/translations beside the program's bin folder, so that
// any prefix finds its own; the build tree lays out its programs and catalogues alike.
QString translations_folder();

// Loads Kivo's catalogue from `folder` for the first of `locale`'s languages that has one, and
// Qt's own for that same language, replacing those an earlier call loaded. English, the language
// of the source texts, and the C locale load nothing: a language listed after English is never
// reached, and the C locale ignores $LANGUAGE, as gettext's programs do. Returns the language
// loaded ("de"), or the empty text for the source texts.
QString install_translations(const QLocale& locale, const QString& folder = translations_folder());
