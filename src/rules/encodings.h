// SPDX-License-Identifier: MIT
#pragma once

// The character classes and encodings that reading a clipboard's text for a digest rests on:
// ASCII classes that no locale changes, UTF-8's validity, hex and base64. Kept apart from the
// readers of checksum lines, which only ask whether a run of characters is one of them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clipboard_text {

constexpr bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_alnum(char c) { return is_digit(c) || is_upper(c) || is_lower(c); }
constexpr bool is_hex(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// A character of either base64 alphabet: next to a digit or letter it carries a run on, so the
// digits beside it are no whole digest.
constexpr bool continues_run(char c)
{
    return is_alnum(c) || c == '+' || c == '/' || c == '_' || c == '-';
}

// What may stand between groups of hex digits: one of these, the same throughout a digest.
constexpr bool is_group_separator(char c) { return c == ' ' || c == ':' || c == '-'; }

// Without blanks around.
std::string_view trimmed(std::string_view text);
// Without blanks and line breaks around.
std::string_view trimmed_lines(std::string_view text);

bool equal_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

// The runs of characters between blanks.
std::vector<std::string_view> words_of(std::string_view text);

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool is_utf8(std::string_view text);

// The bytes of the hex digits `digits`, or none when there is an odd number of them.
std::optional<std::string> hex_bytes(std::string_view digits);

// The bytes `text` encodes in base64 (RFC 4648), standard or URL-safe, padded or not. Only the
// one canonical spelling of a byte string counts: unused bits are zero, padding is complete.
std::optional<std::string> base64_bytes(std::string_view text, bool url_safe_too = true);

} // namespace clipboard_text
