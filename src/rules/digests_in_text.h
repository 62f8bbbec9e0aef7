// SPDX-License-Identifier: MIT
#pragma once

// The digests that a piece of text holds, whatever line it comes from: whole runs of hex, also in
// groups; SRI strings; base64 standing alone. What the line around says of them is the checksum
// lines' reader's to tell.

#include "digest/algorithms.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clipboard_text {

// A digest found in free text: its bytes, and the algorithm an SRI prefix names.
struct Found {
    std::string bytes;
    std::optional<const Algorithm*> named;
};

// Whole runs of hex digits of a digest's size, grouped or not, and SRI strings, with quotes or
// brackets around; base64 of a digest's size only as the one word of `text`, a line or a label's
// value, never from within a sentence.
std::vector<Found> digests_in(std::string_view text);

// The one value in a BSD line after "=": hex, also grouped (openssl dgst -c), or base64 (as
// cksum --base64 writes it).
std::optional<std::string> value_bytes(std::string_view value);

} // namespace clipboard_text
