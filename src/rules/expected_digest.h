// SPDX-License-Identifier: MIT
#pragma once

#include "digest/algorithms.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The rule that finds the digest the user expects in the clipboard's text and compares it with
// the digest just shown: lenient in reading, strict in comparing. It reads hex in either case,
// whole or in groups split by spaces, colons or dashes; sha256sum and BSD lines; SRI strings;
// base64 of the digest's bytes; checksum files, also clearsigned; PowerShell's Get-FileHash.
// A digest counts only whole, never as part of a longer run of hex or base64, and only with
// every byte equal.

// Larger text gives no verdict. A checksum file of tens of thousands of lines fits.
inline constexpr std::size_t CLIPBOARD_TEXT_LIMIT = std::size_t { 4 } << 20;

enum class Expectation {
    none, // no expected digest, or no telling which of several it is
    match, // the expected digest has exactly the bytes of the one shown
    mismatch, // the expected digest is of the chosen algorithm, or of its size and unnamed
    other_algorithm, // the expected digest is named as another algorithm's, or has another size
};

struct Verdict {
    Expectation expectation = Expectation::none;
    // For other_algorithm: the names in algos_available() order of what the text holds, the one
    // it names or, unnamed, every one of that size. Empty for the other expectations.
    std::vector<std::string_view> algorithms;
};

// `text` is the clipboard's text as the bytes read: it gives no verdict when it is larger than
// the limit, holds a NUL byte or is not UTF-8. `digest_hex` is the digest shown (lowercase hex)
// of `algorithm`. `file_name` is the last path component of the file digested, as bytes, and is
// empty for a text digest. `last_copy` is what Kivo itself last put on the clipboard: a clipboard
// manager takes it over and offers it again as its own, so a text that is it (blanks and line
// breaks around aside) gives no verdict, whoever owns the clipboard.
//
// Which digest is expected: for a file whose name a line gives (the last path component of the
// name it gives, `/` or `\` separated), only the digests given for that name: when none of them
// can be read there is no verdict. Else, and for text, the one digest there is, or the one of
// several that can be of `algorithm`: named as it, or unnamed and of its size. Several such that
// differ give no verdict, and a digest given for another file never matches a file.
//
// Lines end in LF, CRLF or CR alone; the marks of a quoted mail (`> `) are read past, and a digest
// that a mail client or terminal wrapped over lines is read whole: a line that ends in hex digits
// and the lines after it that hold nothing else, when together they have a digest's size.
//
// The text names an algorithm in a BSD tag (`SHA256 (name) = ...`), an SRI prefix (`sha384-`),
// PowerShell's Algorithm column or field, a label (`SHA-256: ...`, `sha256:...`) and a header
// line over the lines below it up to the next one: `SHA256SUMS`, `# SHA256`, `SHA3-256 hashes`,
// `MD5 checksums:`, `SHA256 hash of file.iso:` (as certutil writes it), `BLAKE2b:`. The PGP
// armour's `Hash:` lines name the signature's algorithm and are skipped with the signature.
//
// A label may be quoted, as JSON and YAML write it (`"sha256": "<hex>"`). A name of an algorithm
// Kivo does not offer (`Keccak-256`, `blake3`, `RIPEMD-160`) makes what it names no digest to
// compare.
Verdict compare_with_clipboard(std::string_view text, const Algorithm& algorithm,
    std::string_view digest_hex, std::string_view file_name, std::string_view last_copy = {});
