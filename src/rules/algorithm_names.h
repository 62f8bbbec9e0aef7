// SPDX-License-Identifier: MIT
#pragma once

// How a clipboard's text names an algorithm: a word that is one's name, as each tool spells it,
// and the header or label around it ("SHA256SUMS", "SHA-256 checksums", "SHA256 hash of
// file.iso"). A name of an algorithm Kivo lacks counts too, so that what it names is no digest
// to compare.

#include "digest/algorithms.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace clipboard_text {

// Whether some algorithm's digest has `bytes` bytes.
bool is_digest_size(std::size_t bytes);

// What `word` names: none when it is no algorithm's name; else the algorithm, or null for one
// Kivo does not offer.
std::optional<const Algorithm*> named_algorithm(std::string_view word);

// What a header or a label says: the algorithm (null for one Kivo lacks) and perhaps a file.
struct Header {
    const Algorithm* algorithm = nullptr;
    std::string file;
};

// "SHA256", "SHA-256 checksums", "SHA256SUMS", "sha3 256 hashes", "SHA256 hash of file.iso": an
// algorithm's name, then perhaps one noun, then perhaps "of" or "for" and a file's name.
std::optional<Header> header_of(std::string_view phrase);

} // namespace clipboard_text
