// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class QString;

// The exact bytes that name the file `path` on disk. Qt decodes file names as UTF-8 and turns
// bytes that are not UTF-8 into U+FFFD, so such a name is found again by listing its folder and
// matching each entry's decoded name.
std::string local_file_name(const QString& path);
