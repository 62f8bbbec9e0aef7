// SPDX-License-Identifier: MIT
// The clipboard comparison on any text: it never crashes, and says "match" only when the text
// holds the digest's exact bytes, as hex in either case (perhaps with blanks, colons or dashes
// between digits, or wrapped over lines) or as base64; when a line names the chosen file, only
// where the lines around one that names it hold them; and never for Kivo's own last copy. The
// bytes 1 to 7 in the input stand for spellings of the digest and for the file's name, so that
// texts holding them, whole or cut, are common.
#include "rules/expected_digest.h"
#include "digest/algorithms.h"
#include "expect.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string hex_of(std::string_view bytes, bool upper)
{
    const char* const digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        hex += digits[value >> 4];
        hex += digits[value & 0x0F];
    }
    return hex;
}

// RFC 4648 base64, unpadded: a padded spelling holds this one.
std::string base64_of(std::string_view bytes, bool url_safe)
{
    const std::string alphabet
        = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        + (url_safe ? "-_" : "+/");
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char byte : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(byte);
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += alphabet[(bits >> held) & 0x3F];
        }
    }
    if (held > 0)
        text += alphabet[(bits << (6 - held)) & 0x3F];
    return text;
}

std::string grouped(std::string_view hex, std::size_t size, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += size) {
        if (i > 0)
            text += separator;
        text += hex.substr(i, size);
    }
    return text;
}

// The input's text with each marker byte replaced by what it stands for.
std::string expanded(std::string_view input, std::string_view digest, std::string_view file_name)
{
    std::string text;
    for (const char c : input) {
        switch (c) {
        case '\x01':
            text += hex_of(digest, false);
            break;
        case '\x02':
            text += hex_of(digest, true);
            break;
        case '\x03':
            text += grouped(hex_of(digest, false), 2, ':');
            break;
        case '\x04':
            text += base64_of(digest, false) + std::string((3 - digest.size() % 3) % 3, '=');
            break;
        case '\x05':
            text += base64_of(digest, true);
            break;
        case '\x06':
            text += file_name;
            break;
        case '\x07':
            text += hex_of(digest.substr(0, digest.size() / 2), false);
            break;
        default:
            text += c;
        }
    }
    return text;
}

// Whether `text` spells `digest` as the property allows, found without the reader's code: its
// hex in the text lowered and stripped of blanks, colons, dashes, line breaks and quote marks,
// or its base64.
bool holds(std::string_view text, std::string_view digest)
{
    std::string squeezed;
    for (const char c : text) {
        if (std::string_view(" \t:-\r\n>").find(c) == std::string_view::npos)
            squeezed += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return squeezed.find(hex_of(digest, false)) != std::string::npos
        || text.find(base64_of(digest, false)) != std::string_view::npos
        || text.find(base64_of(digest, true)) != std::string_view::npos;
}

std::vector<std::string_view> lines_of(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        lines.push_back(text.substr(0, end));
        const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        text.remove_prefix(std::min(end + (crlf ? 2 : 1), text.size()));
    }
    return lines;
}

std::string_view without_blanks_and_marks(std::string_view line)
{
    while (!line.empty() && std::string_view(" \t>").find(line.front()) != std::string_view::npos)
        line.remove_prefix(1);
    while (!line.empty() && std::string_view(" \t:").find(line.back()) != std::string_view::npos)
        line.remove_suffix(1);
    return line;
}

// A plain file name that no digest's spelling holds, alone on a line of a text without OpenPGP's
// armour: the reader surely takes the text as naming the file.
bool names_plainly(
    const std::vector<std::string_view>& lines, std::string_view text, std::string_view file_name)
{
    const bool plain = !file_name.empty() && file_name.find('.') != std::string_view::npos
        && std::ranges::all_of(file_name, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                   || c == '.' || c == '_';
           });
    return plain && text.find("BEGIN PGP") == std::string_view::npos
        && std::ranges::any_of(lines, [file_name](std::string_view line) {
               return without_blanks_and_marks(line) == file_name;
           });
}

// Whether the digest is in the lines around one that names the file: from two lines above it, as
// PowerShell's list gives the path below the hash, to ten below, as a name over a digest wrapped
// in up to nine lines.
bool near_the_name(
    const std::vector<std::string_view>& lines, std::string_view file_name, std::string_view digest)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(file_name) == std::string_view::npos)
            continue;
        std::string around;
        for (std::size_t k = i < 2 ? 0 : i - 2; k < std::min(lines.size(), i + 11); ++k)
            around.append(lines[k]).push_back('\n');
        if (holds(around, digest))
            return true;
    }
    return false;
}

std::string_view trimmed_lines(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n\v\f");
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t\r\n\v\f") - start + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const Algorithm& algorithm
        = ALGORITHMS[input.ConsumeIntegralInRange<std::size_t>(0, ALGORITHMS.size() - 1)];
    std::string digest = input.ConsumeBytesAsString(algorithm.digest_bytes);
    digest.resize(algorithm.digest_bytes, '\0');
    const std::string file_name
        = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, 40));
    // What Kivo copied last: mostly nothing; else the very text, or the text as Kivo copies it,
    // with a line feed.
    const int copied = input.ConsumeIntegralInRange(0, 7);
    const std::string text = expanded(input.ConsumeRemainingBytesAsString(), digest, file_name);
    const std::string last_copy = copied > 2 ? std::string()
        : copied == 1                        ? text
                                             : std::string(trimmed_lines(text)) + '\n';

    const Verdict verdict
        = compare_with_clipboard(text, algorithm, hex_of(digest, false), file_name, last_copy);

    if (!trimmed_lines(last_copy).empty())
        expect(verdict.expectation == Expectation::none, "no verdict on Kivo's own copy");
    if (verdict.expectation == Expectation::match) {
        expect(holds(text, digest), "a match only where the text holds the digest's bytes");
        const std::vector<std::string_view> lines = lines_of(text);
        if (names_plainly(lines, text, file_name))
            expect(near_the_name(lines, file_name, digest),
                "a match for a file that a line names only from the lines that name it");
    }
    if (text.size() > CLIPBOARD_TEXT_LIMIT || text.find('\0') != std::string::npos)
        expect(verdict.expectation == Expectation::none, "no verdict on text with NUL or too long");
    if (verdict.expectation != Expectation::other_algorithm) {
        expect(verdict.algorithms.empty(), "only another algorithm's verdict names algorithms");
        return 0;
    }
    expect(!verdict.algorithms.empty(), "another algorithm's verdict names one at least");
    expect(std::ranges::adjacent_find(verdict.algorithms, std::ranges::greater_equal {})
            == verdict.algorithms.end(),
        "the algorithms come once each, in algos_available() order");
    for (const std::string_view name : verdict.algorithms) {
        expect(name != algorithm.name, "another algorithm is not the chosen one");
        expect(find_algorithm(name) != nullptr, "another algorithm is one Kivo offers");
    }
    return 0;
}
