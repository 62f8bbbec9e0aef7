// SPDX-License-Identifier: MIT
#pragma once

// A clipboard's text cut into the lines a checksum file's reader takes: whatever ends them, out of
// a quoted mail and an OpenPGP armour, and with a digest that was wrapped over lines joined again.

#include "rules/checksum_lines.h"

#include <string_view>

namespace clipboard_text {

// Feeds `text` to `reader` line by line, ended by LF, CRLF or CR, without the marks of a quoted
// mail and without OpenPGP's armour: the clearsigned text with its dash-escapes undone, and
// without the armour's headers, signatures and keys. A digest that a mail client or terminal
// wrapped reaches the reader as one line.
void read_lines(std::string_view text, Reader& reader);

} // namespace clipboard_text
