// SPDX-License-Identifier: MIT
// The names of algorithms as checksum files, tools and labels spell them, those Kivo offers and
// those it does not, and the headers that name one over the lines below.
#include "rules/algorithm_names.h"

#include "rules/encodings.h"

#include <algorithm>
#include <array>
#include <vector>

namespace clipboard_text {

bool is_digest_size(std::size_t bytes)
{
    return std::ranges::any_of(
        ALGORITHMS, [bytes](const Algorithm& a) { return a.digest_bytes == bytes; });
}

namespace {

    // Names of algorithms Kivo does not offer, as normalised_name() spells them: a text naming one
    // of them holds no digest to compare, whatever its size.
    constexpr std::array<std::string_view, 24> FOREIGN_NAMES { "adler32", "blake", "blake2",
        "blake3", "crc", "crc32", "crc32c", "gost", "k12", "keccak", "md2", "md4", "md6", "ripemd",
        "ripemd160", "rmd160", "sha", "sha0", "sha2", "sha3", "shake128", "shake256", "sm3",
        "whirlpool" };
    constexpr std::array<std::string_view, 6> FOREIGN_PREFIXES { "sha512/", "blake2b", "blake2s",
        "xxh", "streebog", "tiger" };
    // Families whose members are named by their size in bits.
    constexpr std::array<std::string_view, 13> FOREIGN_FAMILIES { "adler", "blake", "crc", "fnv",
        "gost", "haval", "keccak", "md", "ripemd", "rmd", "sha", "shake", "sm" };

    // Lower case, without dashes, underscores and blanks; SHA-2's "SHA2-256" as "sha256".
    std::string normalised_name(std::string_view word)
    {
        std::string name;
        for (const char c : word) {
            if (c != '-' && c != '_' && !is_blank(c))
                name.push_back(lower(c));
        }
        if (name.size() >= 7 && name.starts_with("sha2") && is_digit(name[4]) && is_digit(name[5])
            && is_digit(name[6]))
            name.erase(3, 1);
        return name;
    }

    bool is_header_noun(std::string_view word)
    {
        constexpr std::array<std::string_view, 8> nouns { "hash", "hashes", "checksum", "checksums",
            "sum", "sums", "digest", "digests" };
        return std::ranges::any_of(
            nouns, [word](std::string_view noun) { return equal_ignoring_case(word, noun); });
    }

} // namespace

std::optional<const Algorithm*> named_algorithm(std::string_view word)
{
    const std::string name = normalised_name(word);
    for (const Algorithm& algorithm : ALGORITHMS) {
        if (name == normalised_name(algorithm.name)
            || name == normalised_name(algorithm.openssl_name))
            return &algorithm;
    }
    if (std::ranges::find(FOREIGN_NAMES, name) != FOREIGN_NAMES.end()
        || std::ranges::any_of(FOREIGN_PREFIXES,
            [&name](std::string_view prefix) { return name.starts_with(prefix); }))
        return nullptr;
    // A family's name with a size: "keccak256", "ripemd320", "sha3224" taken apart wrongly.
    const std::size_t digits = static_cast<std::size_t>(
        std::find_if(name.rbegin(), name.rend(), [](char c) { return !is_digit(c); }).base()
        - name.begin());
    if (digits < name.size()
        && std::ranges::find(FOREIGN_FAMILIES, std::string_view(name).substr(0, digits))
            != FOREIGN_FAMILIES.end())
        return nullptr;
    return std::nullopt;
}

std::optional<Header> header_of(std::string_view phrase)
{
    // A heading's or a list's marks come first.
    while (!phrase.empty()
        && (phrase.front() == '#' || phrase.front() == '-' || phrase.front() == '*'
            || is_blank(phrase.front())))
        phrase.remove_prefix(1);
    const std::vector<std::string_view> words = words_of(phrase);
    if (words.empty())
        return std::nullopt;
    std::optional<const Algorithm*> named = named_algorithm(words[0]);
    std::size_t next = 1;
    if (!named && words.size() > 1) {
        named = named_algorithm(std::string(words[0]) + std::string(words[1]));
        next = 2;
    }
    if (!named && words.size() == 1) {
        for (const std::string_view suffix :
            { std::string_view("sums"), std::string_view("sum") }) {
            const std::string_view word = words[0];
            if (word.size() > suffix.size()
                && equal_ignoring_case(word.substr(word.size() - suffix.size()), suffix)) {
                named = named_algorithm(word.substr(0, word.size() - suffix.size()));
                if (named)
                    break;
            }
        }
    }
    if (!named)
        return std::nullopt;
    Header header { *named, {} };
    if (next == words.size())
        return header;
    if (!is_header_noun(words[next]))
        return std::nullopt;
    if (next + 1 == words.size())
        return header;
    if (next + 2 < words.size()
        && (equal_ignoring_case(words[next + 1], "of")
            || equal_ignoring_case(words[next + 1], "for"))) {
        const char* const file_start = words[next + 2].data();
        header.file = std::string(
            trimmed(phrase.substr(static_cast<std::size_t>(file_start - phrase.data()))));
        return header;
    }
    return std::nullopt;
}

} // namespace clipboard_text
