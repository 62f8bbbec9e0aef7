// SPDX-License-Identifier: MIT
// Finds digests in free text: a run counts only whole, never as part of a longer run of hex or
// base64, and base64 only where it looks like random bytes, so that words are not read as one.
#include "rules/digests_in_text.h"

#include "rules/algorithm_names.h"
#include "rules/encodings.h"

#include <algorithm>
#include <utility>

namespace clipboard_text {

namespace {

    // Runs of hex digits in groups: all but the last of one size, from 2 to 16 digits, the last
    // no longer; or one group alone.
    bool is_grouping(const std::vector<std::size_t>& groups)
    {
        if (groups.size() == 1)
            return true;
        const std::size_t size = groups.front();
        if (size < 2 || size > 16 || groups.back() > size)
            return false;
        return std::all_of(
            groups.begin(), groups.end() - 1, [size](std::size_t group) { return group == size; });
    }

    void add_hex(std::vector<Found>& found, std::string_view digits)
    {
        if (digits.size() % 2 == 0 && is_digest_size(digits.size() / 2))
            found.push_back({ *hex_bytes(digits), std::nullopt });
    }

    // Whole runs of hex digits, grouped or not, that have a digest's size.
    void find_hex(std::string_view text, std::vector<Found>& found)
    {
        std::size_t i = 0;
        while (i < text.size()) {
            if (!is_hex(text[i]) || (i > 0 && continues_run(text[i - 1]))) {
                ++i;
                continue;
            }
            std::vector<std::size_t> groups;
            std::vector<std::size_t> starts;
            std::string digits;
            char separator = 0;
            std::size_t end = i;
            while (true) {
                const std::size_t start = end;
                while (end < text.size() && is_hex(text[end]))
                    ++end;
                groups.push_back(end - start);
                starts.push_back(start);
                digits.append(text.substr(start, end - start));
                if (end + 1 < text.size() && is_group_separator(text[end])
                    && (separator == 0 || text[end] == separator) && is_hex(text[end + 1])) {
                    separator = text[end];
                    ++end;
                    continue;
                }
                break;
            }
            const bool closed
                = end == text.size() || (!continues_run(text[end]) && text[end] != '=');
            if (closed && is_grouping(groups)) {
                add_hex(found, digits);
            } else if (separator == ' ') {
                // Words of hex between blanks, such as two digests on one line: each may be one,
                // but not the last when something else carries it on.
                const std::size_t whole = closed ? groups.size() : groups.size() - 1;
                for (std::size_t g = 0; g < whole; ++g)
                    add_hex(found, text.substr(starts[g], groups[g]));
            }
            i = end;
        }
    }

    // An SRI string's hash (W3C Subresource Integrity): "sha384-" and the standard base64 of the
    // digest, then perhaps "?" and options, in a word of its own or in quotes.
    std::optional<Found> sri_in(std::string_view word)
    {
        for (std::size_t p = 0; p + 7 <= word.size(); ++p) {
            if (p > 0 && continues_run(word[p - 1]))
                continue;
            const std::string_view prefix = word.substr(p, 7);
            const Algorithm* algorithm = nullptr;
            for (const std::string_view name : { "sha256", "sha384", "sha512" }) {
                if (starts_with_ignoring_case(prefix, name) && prefix[6] == '-')
                    algorithm = find_algorithm(name);
            }
            if (algorithm == nullptr)
                continue;
            std::size_t end = p + 7;
            while (
                end < word.size() && (is_alnum(word[end]) || word[end] == '+' || word[end] == '/'))
                ++end;
            while (end < word.size() && word[end] == '=')
                ++end;
            const std::string_view value = word.substr(p + 7, end - p - 7);
            if (end < word.size() && word[end] == '?') {
                while (end < word.size() && word[end] != '"' && word[end] != '\'')
                    ++end;
            }
            if (end < word.size() && continues_run(word[end]))
                return Found {};
            const std::optional<std::string> bytes = base64_bytes(value, false);
            if (!bytes || bytes->size() != algorithm->digest_bytes)
                return Found {};
            return Found { *bytes, algorithm };
        }
        return std::nullopt;
    }

    // Base64 standing alone is taken only when it looks like the encoding of random bytes, both
    // cases and a digit or sign, so that no long word or name of a file is read as a digest.
    bool looks_encoded(std::string_view text)
    {
        return std::ranges::any_of(text, is_upper) && std::ranges::any_of(text, is_lower)
            && std::ranges::any_of(
                text, [](char c) { return is_digit(c) || c == '+' || c == '/' || c == '='; });
    }

    // SRI strings, with quotes or brackets around; base64 of a digest's size only as the one word
    // of `text`, a line or a label's value, never from within a sentence.
    void find_base64(std::string_view text, std::vector<Found>& found)
    {
        const std::vector<std::string_view> words = words_of(text);
        for (std::string_view word : words) {
            if (std::optional<Found> sri = sri_in(word)) {
                if (!sri->bytes.empty())
                    found.push_back(std::move(*sri));
                continue;
            }
            if (words.size() != 1)
                continue;
            while (!word.empty() && !continues_run(word.front()))
                word.remove_prefix(1);
            while (!word.empty() && !continues_run(word.back()) && word.back() != '=')
                word.remove_suffix(1);
            // Hex, also in groups split by dashes, is read as hex.
            if (word.empty()
                || std::ranges::all_of(word, [](char c) { return is_hex(c) || c == '-'; }))
                continue;
            if (!looks_encoded(word))
                continue;
            std::optional<std::string> bytes = base64_bytes(word);
            if (bytes && is_digest_size(bytes->size()))
                found.push_back({ std::move(*bytes), std::nullopt });
        }
    }

} // namespace

std::vector<Found> digests_in(std::string_view text)
{
    std::vector<Found> found;
    find_hex(text, found);
    find_base64(text, found);
    return found;
}

std::optional<std::string> value_bytes(std::string_view value)
{
    if (std::ranges::all_of(value, [](char c) { return is_hex(c) || is_group_separator(c); })) {
        std::vector<Found> found;
        find_hex(value, found);
        if (found.size() == 1)
            return std::move(found.front().bytes);
    }
    return base64_bytes(value);
}

} // namespace clipboard_text
