// SPDX-License-Identifier: MIT
// Hex, base64 and UTF-8 as the readers of a clipboard's text take them: strictly, so that only a
// canonical spelling of a byte string is one.
#include "rules/encodings.h"

#include <algorithm>
#include <cstdint>

namespace clipboard_text {

std::string_view trimmed(std::string_view text)
{
    // Only is_blank characters are stripped, and a line feed is not one of them, so a line feed at
    // either end stays.
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trimmed_lines(std::string_view text)
{
    // Unlike trimmed, line breaks go too; empty or all-blank text gives an empty view.
    const std::size_t start = text.find_first_not_of(" \t\r\n\v\f");
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t\r\n\v\f") - start + 1);
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    // std::ranges::equal is false when the lengths differ, and lower folds ASCII letters only, so
    // other bytes must match exactly.
    return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    // The length test comes first so that substr never asks for more than `text` holds.
    return text.size() >= prefix.size()
        && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

std::vector<std::string_view> words_of(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    // A line feed is not blank, so "a\nb" comes out as one word.
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        // Trailing blanks leave an empty run at the end, which is skipped.
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool is_utf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 would begin overlong two-byte forms, and F5 to FF would pass U+10FFFF; a
        // continuation byte (80 to BF) as the first byte fails here too.
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            // After E0 the second byte must be at least A0 to rule out overlong forms; after ED at
            // most 9F to rule out surrogates.
            low = byte == 0xE0 ? 0xA0 : 0x80;
            high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            // After F0 the second byte must be at least 90 (not overlong); after F4 at most 8F
            // (not past U+10FFFF).
            low = byte == 0xF0 ? 0x90 : 0x80;
            high = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails.
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Only the second byte has the narrowed range; every later one is plain 80 to BF.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

namespace {

    int hex_value(char c)
    {
        if (is_digit(c))
            return c - '0';
        // Callers check is_hex first: 'B' becomes 'b', 11.
        return lower(c) - 'a' + 10;
    }

    int base64_value(char c, bool url_safe)
    {
        if (is_upper(c))
            return c - 'A';
        if (is_lower(c))
            return c - 'a' + 26;
        if (is_digit(c))
            return c - '0' + 52;
        if (c == (url_safe ? '-' : '+'))
            return 62;
        if (c == (url_safe ? '_' : '/'))
            return 63;
        // '=' and any other character give -1, which makes base64_bytes fail.
        return -1;
    }

} // namespace

std::optional<std::string> hex_bytes(std::string_view digits)
{
    if (digits.size() % 2 != 0 || !std::ranges::all_of(digits, is_hex))
        return std::nullopt;
    std::string bytes(digits.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(hex_value(digits[2 * i]) * 16 + hex_value(digits[2 * i + 1]));
    return bytes;
}

std::optional<std::string> base64_bytes(std::string_view text, bool url_safe_too)
{
    const bool standard = text.find_first_of("+/") != std::string_view::npos;
    const bool url_safe = text.find_first_of("-_") != std::string_view::npos;
    // Text with both alphabets' signs fails; text with neither is read with the standard one.
    if ((standard && url_safe) || (url_safe && !url_safe_too))
        return std::nullopt;
    std::string_view body = text;
    std::size_t padding = 0;
    while (!body.empty() && body.back() == '=') {
        body.remove_suffix(1);
        ++padding;
    }
    const std::size_t tail = body.size() % 4;
    // One leftover character holds 6 bits, less than a byte. Padding is either absent or fills the
    // last group to 4: "QUI" takes one '=' or none, so "QUI==" fails.
    if (body.empty() || tail == 1 || (padding != 0 && padding != (4 - tail) % 4) || padding > 2)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(body.size() * 3 / 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : body) {
        const int value = base64_value(c, url_safe);
        if (value < 0)
            return std::nullopt;
        // The unsigned shift drops old high bits; only the lowest `held` bits are still to come
        // out.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    // The 2 or 4 bits left over must be zero, as in the one canonical spelling: "QQ" decodes to
    // "A", while "QR", which ends in bits 0001, fails.
    if ((bits & ((1U << held) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

} // namespace clipboard_text
