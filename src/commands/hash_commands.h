// SPDX-License-Identifier: MIT
#pragma once

class ResultDisplay;
class QString;

inline constexpr const char* NO_SUCH_ALGORITHM = "There is no spoon";
inline constexpr const char* NO_FILE_SELECTED = "You need to select a file first";

// "Kivo text": digests the input text `a` with the algorithm named `b`. When the digest library
// fails, the display stays as it was and the reason goes to the standard error stream.
void hashbuttonpressed(ResultDisplay& display, const QString& a, const QString& b);

// "Kivo file": digests the file at `stringtohash` (empty when none is selected). A file that
// cannot be read, or that changes while it is read, leaves the display as it was; so does a
// failure of the digest library. The reason goes to the standard error stream. While the file is
// read, the window takes no input but stays alive (DigestInProgress).
void hashfile(
    ResultDisplay& display, const QString& type_of_hash_wanted, const QString& stringtohash);
