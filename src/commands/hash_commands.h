// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

class ResultDisplay;

// The two messages, untranslated; they show as QCoreApplication::translate("HashCommands", ...).
inline constexpr const char* NO_SUCH_ALGORITHM
    = QT_TRANSLATE_NOOP("HashCommands", "There is no spoon");
inline constexpr const char* NO_FILE_SELECTED
    = QT_TRANSLATE_NOOP("HashCommands", "You need to select a file first");

// "Kivo text": digests the input text `a` with the algorithm named `b`. Under a name outside the
// table, "There is no spoon" shows and a screen reader hears why. When the digest library
// fails, the result box stays as it was, the info line says why, and so does the standard error
// stream.
void hashbuttonpressed(ResultDisplay& display, const QString& a, const QString& b);

// "Kivo file": digests the file at `stringtohash` (empty when none is selected). A file that
// cannot be read, or that changes while it is read, leaves the result box as it was, and the info
// line says why; so does a failure of the digest library. The reason also goes to the standard
// error stream. While the file is read, the window stays alive and shows how far it has come
// (DigestInProgress); a stop leaves the result box as it was, and the info line says so. Both
// texts are taken by value: the result is described by what was digested, whatever the window
// holds by then.
void hashfile(ResultDisplay& display, QString type_of_hash_wanted, QString stringtohash);
