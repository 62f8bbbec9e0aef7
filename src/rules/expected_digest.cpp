// SPDX-License-Identifier: MIT
#include "rules/expected_digest.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace {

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

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Without blanks and line breaks around.
std::string_view trimmed_lines(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n\v\f");
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t\r\n\v\f") - start + 1);
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

std::vector<std::string_view> words_of(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Well-formed UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF.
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
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            low = byte == 0xE0 ? 0xA0 : 0x80;
            high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            low = byte == 0xF0 ? 0x90 : 0x80;
            high = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

bool is_digest_size(std::size_t bytes)
{
    return std::ranges::any_of(
        ALGORITHMS, [bytes](const Algorithm& a) { return a.digest_bytes == bytes; });
}

int hex_value(char c)
{
    if (is_digit(c))
        return c - '0';
    return lower(c) - 'a' + 10;
}

// The bytes of the hex digits `digits`, or none when there is an odd number of them.
std::optional<std::string> hex_bytes(std::string_view digits)
{
    if (digits.size() % 2 != 0 || !std::ranges::all_of(digits, is_hex))
        return std::nullopt;
    std::string bytes(digits.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(hex_value(digits[2 * i]) * 16 + hex_value(digits[2 * i + 1]));
    return bytes;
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
    return -1;
}

// The bytes `text` encodes in base64 (RFC 4648), standard or URL-safe, padded or not. Only the
// one canonical spelling of a byte string counts: unused bits are zero, padding is complete.
std::optional<std::string> base64_bytes(std::string_view text, bool url_safe_too = true)
{
    const bool standard = text.find_first_of("+/") != std::string_view::npos;
    const bool url_safe = text.find_first_of("-_") != std::string_view::npos;
    if ((standard && url_safe) || (url_safe && !url_safe_too))
        return std::nullopt;
    std::string_view body = text;
    std::size_t padding = 0;
    while (!body.empty() && body.back() == '=') {
        body.remove_suffix(1);
        ++padding;
    }
    const std::size_t tail = body.size() % 4;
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
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    if ((bits & ((1U << held) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

// Names of algorithms Kivo does not offer, as normalised_name() spells them: a text naming one
// of them holds no digest to compare, whatever its size.
constexpr std::array<std::string_view, 24> FOREIGN_NAMES { "adler32", "blake", "blake2", "blake3",
    "crc", "crc32", "crc32c", "gost", "k12", "keccak", "md2", "md4", "md6", "ripemd", "ripemd160",
    "rmd160", "sha", "sha0", "sha2", "sha3", "shake128", "shake256", "sm3", "whirlpool" };
constexpr std::array<std::string_view, 6> FOREIGN_PREFIXES { "sha512/", "blake2b", "blake2s", "xxh",
    "streebog", "tiger" };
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

// What `word` names: none when it is no algorithm's name; else the algorithm, or null for one
// Kivo does not offer.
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

// What a header or a label says: the algorithm (null for one Kivo lacks) and perhaps a file.
struct Header {
    const Algorithm* algorithm = nullptr;
    std::string file;
};

bool is_header_noun(std::string_view word)
{
    constexpr std::array<std::string_view, 8> nouns { "hash", "hashes", "checksum", "checksums",
        "sum", "sums", "digest", "digests" };
    return std::ranges::any_of(
        nouns, [word](std::string_view noun) { return equal_ignoring_case(word, noun); });
}

// "SHA256", "SHA-256 checksums", "SHA256SUMS", "sha3 256 hashes", "SHA256 hash of file.iso": an
// algorithm's name, then perhaps one noun, then perhaps "of" or "for" and a file's name.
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

// A digest found in free text: its bytes, and the algorithm an SRI prefix names.
struct Found {
    std::string bytes;
    std::optional<const Algorithm*> named;
};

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
        const bool closed = end == text.size() || (!continues_run(text[end]) && text[end] != '=');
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
        while (end < word.size() && (is_alnum(word[end]) || word[end] == '+' || word[end] == '/'))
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
        if (word.empty() || std::ranges::all_of(word, [](char c) { return is_hex(c) || c == '-'; }))
            continue;
        if (!looks_encoded(word))
            continue;
        std::optional<std::string> bytes = base64_bytes(word);
        if (bytes && is_digest_size(bytes->size()))
            found.push_back({ std::move(*bytes), std::nullopt });
    }
}

std::vector<Found> digests_in(std::string_view text)
{
    std::vector<Found> found;
    find_hex(text, found);
    find_base64(text, found);
    return found;
}

// The one value in a BSD line after "=": hex, also grouped (openssl dgst -c), or base64 (as
// cksum --base64 writes it).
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

// coreutils escapes a name holding a backslash or a line break and marks its line with "\".
std::string unescaped(std::string_view name)
{
    std::string plain;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 1 < name.size()) {
            const char next = name[i + 1];
            if (next == '\\' || next == 'n' || next == 'r') {
                plain.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : '\\');
                ++i;
                continue;
            }
        }
        plain.push_back(name[i]);
    }
    return plain;
}

// A file as a line gives it, which may be a path with "/" or "\" between its parts.
bool names_file(std::string_view listed, std::string_view file_name)
{
    if (listed.empty())
        return false;
    if (listed == file_name)
        return true;
    const std::size_t slash = listed.rfind('/');
    if (slash != std::string_view::npos && listed.substr(slash + 1) == file_name)
        return true;
    const std::size_t separator = listed.find_last_of("/\\");
    return separator != std::string_view::npos && listed.substr(separator + 1) == file_name;
}

// Characters that may stand around a file's name where a line names it.
constexpr bool bounds_name(char c)
{
    return is_blank(c) || c == '*' || c == '(' || c == ')' || c == '/' || c == '\\' || c == '"'
        || c == '\'' || c == '=' || c == ':' || c == ',' || c == ';' || c == '<' || c == '>'
        || c == '[' || c == ']';
}

// Whether `line` names the file `file_name` and seems to give a digest for it, however damaged:
// the name stands whole, and beside it is a run of hex or base64 characters longer than a word
// usually is. A line cut short, wrapped or with a digit lost so names the file, and no other
// line may then speak for it.
bool names_file_with_digest(std::string_view line, std::string_view file_name)
{
    constexpr std::size_t RUN = 16;
    for (std::size_t at = line.find(file_name); at != std::string_view::npos;
         at = line.find(file_name, at + 1)) {
        const std::size_t end = at + file_name.size();
        if ((at > 0 && !bounds_name(line[at - 1]))
            || (end < line.size() && !bounds_name(line[end])))
            continue;
        for (const std::string_view side : { line.substr(0, at), line.substr(end) }) {
            std::size_t run = 0;
            for (const char c : side) {
                run = continues_run(c) ? run + 1 : 0;
                if (run >= RUN)
                    return true;
            }
        }
    }
    return false;
}

struct Candidate {
    std::string bytes;
    bool named = false; // the text names its algorithm: `algorithm`, null for one Kivo lacks
    const Algorithm* algorithm = nullptr;
    std::string file; // the name the text gives it for, as bytes; empty when none
};

// Reads the text one line at a time, with what earlier lines said: a header over the lines
// below, PowerShell's table and list, a line that names the file of the line after it.
class Reader {
public:
    // `file_name` is the chosen file's, empty for a text digest.
    explicit Reader(std::string_view file_name)
        : file_name(file_name)
    {
    }
    void read(std::string_view line);
    std::vector<Candidate> candidates;
    // Some line names the chosen file, whether or not its digest could be read.
    bool file_named = false;

private:
    bool table_line(std::string_view line);
    bool bsd_line(std::string_view line);
    bool sum_line(std::string_view line);
    bool header_line(std::string_view line);
    bool labelled_line(std::string_view line);

    // Named by what the text says of it; of another size than the algorithm named it is none.
    void add_named(std::string bytes, const Algorithm* algorithm, std::string file);
    // Named by the header above it, if it has that algorithm's size.
    void add_unnamed(std::string bytes, std::string file);
    void add(Found found, std::string file);

    std::string_view file_name;
    std::optional<Header> header;
    // The file that the line before named alone, as "file.iso:" over its digest or certutil's
    // "SHA256 hash of file.iso:": the candidates of this line only are for it.
    std::string file_of_line;
    std::string file_of_next_line;
    enum class Table { none, heading, rows } table = Table::none;
    // PowerShell's list: "Algorithm :", then "Hash :" and "Path :" on the lines after it.
    std::optional<const Algorithm*> record_algorithm;
    std::size_t record_start = 0;
    std::size_t record_end = 0; // past the candidates of the "Hash :" line
    bool hash_line_before = false;
    bool follows_hash_line = false;
};

void Reader::add_named(std::string bytes, const Algorithm* algorithm, std::string file)
{
    if (!is_digest_size(bytes.size()) || (algorithm && algorithm->digest_bytes != bytes.size()))
        return;
    candidates.push_back({ std::move(bytes), true, algorithm, std::move(file) });
}

void Reader::add_unnamed(std::string bytes, std::string file)
{
    if (!is_digest_size(bytes.size()))
        return;
    Candidate candidate { std::move(bytes), false, nullptr, std::move(file) };
    if (header
        && (!header->algorithm || header->algorithm->digest_bytes == candidate.bytes.size())) {
        candidate.named = true;
        candidate.algorithm = header->algorithm;
    }
    candidates.push_back(std::move(candidate));
}

void Reader::add(Found found, std::string file)
{
    if (found.named)
        add_named(std::move(found.bytes), *found.named, std::move(file));
    else
        add_unnamed(std::move(found.bytes), std::move(file));
}

// Get-FileHash's table: "Algorithm Hash Path", a line of dashes, then "SHA256 <HEX> <path>".
bool Reader::table_line(std::string_view line)
{
    const std::vector<std::string_view> words = words_of(line);
    if (table == Table::rows && words.size() >= 3) {
        const std::optional<const Algorithm*> named = named_algorithm(words[0]);
        std::optional<std::string> bytes = hex_bytes(words[1]);
        if (named && bytes) {
            const std::size_t path_start = static_cast<std::size_t>(words[2].data() - line.data());
            add_named(std::move(*bytes), *named, std::string(line.substr(path_start)));
            return true;
        }
    }
    if (table == Table::heading
        && std::ranges::all_of(line, [](char c) { return c == '-' || is_blank(c); })) {
        table = Table::rows;
        return true;
    }
    table = Table::none;
    if (words.size() == 3 && equal_ignoring_case(words[0], "Algorithm")
        && equal_ignoring_case(words[1], "Hash") && equal_ignoring_case(words[2], "Path")) {
        table = Table::heading;
        return true;
    }
    return false;
}

// "SHA256 (name) = <hex or base64>", as BSD's tools, coreutils' --tag and OpenSSL write it.
bool Reader::bsd_line(std::string_view line)
{
    const bool escaped = line.starts_with('\\');
    if (escaped)
        line.remove_prefix(1);
    std::size_t tag_end = 0;
    while (tag_end < line.size() && (continues_run(line[tag_end]) || line[tag_end] == '/'))
        ++tag_end;
    if (tag_end == 0 || !is_alnum(line[0]))
        return false;
    const std::string_view after_tag = trimmed(line.substr(tag_end));
    // Neither hex nor base64 holds a ")", so the last one closes the name.
    const std::size_t close = after_tag.rfind(')');
    if (!after_tag.starts_with('(') || close == std::string_view::npos)
        return false;
    const std::string_view after_name = trimmed(after_tag.substr(close + 1));
    if (!after_name.starts_with('='))
        return false;
    const std::string_view name = after_tag.substr(1, close - 1);
    if (std::optional<std::string> bytes = value_bytes(trimmed(after_name.substr(1)))) {
        add_named(std::move(*bytes), named_algorithm(line.substr(0, tag_end)).value_or(nullptr),
            escaped ? unescaped(name) : std::string(name));
    }
    return true;
}

// "<hex>  name", "<hex> *name" (binary mode), "<hex> name", as sha256sum and its kin write them.
bool Reader::sum_line(std::string_view line)
{
    const bool escaped = line.starts_with('\\');
    if (escaped)
        line.remove_prefix(1);
    const std::size_t digits
        = static_cast<std::size_t>(std::ranges::find_if_not(line, is_hex) - line.begin());
    if (digits % 2 != 0 || !is_digest_size(digits / 2) || digits + 1 >= line.size()
        || line[digits] != ' ')
        return false;
    std::string_view name = line.substr(digits + 1);
    if (name.starts_with(' ') || name.starts_with('*'))
        name.remove_prefix(1);
    // Two digests on a line are no digest and its file.
    if (name.empty()
        || (std::ranges::all_of(name, is_hex) && name.size() % 2 == 0
            && is_digest_size(name.size() / 2)))
        return false;
    add_unnamed(*hex_bytes(line.substr(0, digits)), escaped ? unescaped(name) : std::string(name));
    return true;
}

// A line that is a header, or a comment of a checksum file, which says nothing else.
bool Reader::header_line(std::string_view line)
{
    std::string_view phrase = line;
    while (!phrase.empty() && (phrase.back() == ':' || is_blank(phrase.back())))
        phrase.remove_suffix(1);
    if (std::optional<Header> named = header_of(phrase)) {
        file_named = file_named || names_file(named->file, file_name);
        file_of_next_line = std::exchange(named->file, {});
        header = std::move(named);
        return true;
    }
    return line.starts_with('#');
}

// A label without the quotes and brackets of JSON and YAML around it: `{"sha256"` is "sha256".
std::string_view unquoted_label(std::string_view label)
{
    const auto is_mark = [](char c) {
        return is_blank(c) || c == '"' || c == '\'' || c == '{' || c == '[' || c == ',';
    };
    while (!label.empty() && is_mark(label.front()))
        label.remove_prefix(1);
    while (!label.empty() && is_mark(label.back()))
        label.remove_suffix(1);
    return label;
}

// "SHA-256: <digest>", "sha256:<hex>", and PowerShell's "Algorithm : SHA256", "Hash : <HEX>",
// "Path : <path>".
bool Reader::labelled_line(std::string_view line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view label = unquoted_label(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (equal_ignoring_case(label, "Algorithm")) {
        record_algorithm = named_algorithm(value).value_or(nullptr);
        record_start = candidates.size();
        return true;
    }
    if (equal_ignoring_case(label, "Hash")) {
        record_start = candidates.size();
        for (Found& found : digests_in(value)) {
            if (record_algorithm && !found.named)
                found.named = *record_algorithm;
            add(std::move(found), {});
        }
        record_end = candidates.size();
        hash_line_before = true;
        return true;
    }
    if (equal_ignoring_case(label, "Path") && record_algorithm) {
        file_named = file_named || names_file(value, file_name);
        for (std::size_t i = record_start; follows_hash_line && i < record_end; ++i) {
            if (candidates[i].file.empty())
                candidates[i].file = std::string(value);
        }
        return true;
    }
    const std::optional<Header> named = header_of(label);
    if (!named)
        return false;
    for (Found& found : digests_in(value)) {
        if (!found.named)
            found.named = named->algorithm;
        add(std::move(found), named->file);
    }
    return true;
}

void Reader::read(std::string_view line)
{
    line = trimmed(line);
    file_of_line = std::exchange(file_of_next_line, {});
    follows_hash_line = std::exchange(hash_line_before, false);
    if (line.empty()) {
        table = Table::none;
        record_algorithm.reset();
        return;
    }
    if (!file_name.empty()) {
        // A name alone on its line, perhaps as a path, names the file of the line below.
        std::string_view alone = line;
        while (!alone.empty() && alone.back() == ':')
            alone.remove_suffix(1);
        if (std::ranges::none_of(alone, is_blank) && names_file(alone, file_name)) {
            file_named = true;
            file_of_next_line = std::string(alone);
            return;
        }
        file_named = file_named || names_file_with_digest(line, file_name);
    }
    const std::size_t first = candidates.size();
    if (!(table_line(line) || bsd_line(line) || sum_line(line) || header_line(line)
            || labelled_line(line))) {
        for (Found& found : digests_in(line))
            add(std::move(found), {});
    }
    for (std::size_t i = first; i < candidates.size(); ++i) {
        if (candidates[i].file.empty())
            candidates[i].file = file_of_line;
    }
}

// A clearsigned text may hold another, signed before: its armour lines come dash-escaped.
// Deeper ones are ignored, which keeps each line's way through them short.
constexpr std::size_t ARMOUR_DEPTH = 8;

// The longest digest, in hex digits.
constexpr std::size_t MOST_DIGITS
    = 2 * std::ranges::max_element(ALGORITHMS, {}, &Algorithm::digest_bytes)->digest_bytes;

bool is_digest_length(std::size_t digits) { return digits % 2 == 0 && is_digest_size(digits / 2); }

// The number of hex digits that end `line` as a run of their own.
std::size_t trailing_hex(std::string_view line)
{
    std::size_t digits = 0;
    while (digits < line.size() && is_hex(line[line.size() - 1 - digits]))
        ++digits;
    if (digits < line.size() && continues_run(line[line.size() - 1 - digits]))
        return 0;
    return digits;
}

// Joins again a digest that a mail client or terminal wrapped: a line that ends in hex digits,
// then lines of nothing but hex digits, all of one width but the last, which is no wider. They
// are one digest when together they have a digest's size, unless the first line's digits and
// the rest each have one too, as two digests on two lines do.
class Unwrapper {
public:
    explicit Unwrapper(Reader& reader)
        : reader(reader)
    {
    }
    void read(std::string_view line);
    void finish();

private:
    void flush();

    Reader& reader;
    std::optional<std::string> held; // a line that ends in hex digits, waiting for the next
    std::vector<std::string> pieces; // the lines of hex digits alone after it
    std::size_t digits = 0; // in `held`'s run and the pieces
};

void Unwrapper::read(std::string_view line)
{
    line = trimmed(line);
    if (held) {
        const bool piece = !line.empty() && std::ranges::all_of(line, is_hex);
        if (piece && digits + line.size() <= MOST_DIGITS) {
            pieces.emplace_back(line);
            digits += line.size();
            return;
        }
        flush();
    }
    const std::size_t run = trailing_hex(line);
    if (run > 0 && run < MOST_DIGITS) {
        held = std::string(line);
        digits = run;
        return;
    }
    reader.read(line);
}

void Unwrapper::flush()
{
    const std::size_t head = trailing_hex(*held);
    // The most pieces that make one digest with the head's digits.
    std::size_t joined = 0;
    std::size_t tail = 0;
    for (std::size_t k = 1; k <= pieces.size(); ++k) {
        tail += pieces[k - 1].size();
        const bool wrapped_evenly = k == 1
            || (pieces[k - 1].size() <= pieces[0].size()
                && pieces[k - 2].size() == pieces[0].size());
        if (!wrapped_evenly)
            break;
        if (is_digest_length(head + tail) && !(is_digest_length(head) && is_digest_length(tail)))
            joined = k;
    }
    std::string line = *std::exchange(held, std::nullopt);
    std::vector<std::string> rest = std::exchange(pieces, {});
    for (std::size_t k = 0; k < joined; ++k)
        line += rest[k];
    reader.read(line);
    for (std::size_t k = joined; k < rest.size(); ++k)
        read(rest[k]);
}

void Unwrapper::finish()
{
    while (held)
        flush();
}

// A line without the marks that quote it in a mail: "> ", "> > ", ">>".
std::string_view unquoted(std::string_view line)
{
    std::string_view rest = trimmed(line);
    if (!rest.starts_with('>'))
        return line;
    while (rest.starts_with('>'))
        rest = trimmed(rest.substr(1));
    return rest;
}

// Feeds `text` to `reader` line by line, ended by LF, CRLF or CR, without the marks of a quoted
// mail and without OpenPGP's armour: the clearsigned text with its dash-escapes undone, and
// without the armour's headers, signatures and keys.
void read_lines(std::string_view text, Unwrapper& reader)
{
    enum class Armour { outside, headers, signed_text, skipped };
    // One state for the text and one for each clearsigned text within it.
    std::vector<Armour> armour { Armour::outside };
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        std::string_view line = unquoted(text.substr(0, end));
        const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        text.remove_prefix(std::min(end + (crlf ? 2 : 1), text.size()));
        for (std::size_t level = 0; level < ARMOUR_DEPTH; ++level) {
            if (level == armour.size())
                armour.push_back(Armour::outside);
            const std::string_view bare = trimmed(line);
            Armour& state = armour[level];
            if (state == Armour::signed_text) {
                if (bare.starts_with("-----BEGIN PGP SIGNATURE")) {
                    state = Armour::skipped;
                    armour.resize(level + 1);
                    break;
                }
                // The signed text is a text of its own, with the lines that began with "-"
                // restored.
                if (line.starts_with("- "))
                    line.remove_prefix(2);
                continue;
            }
            if (state == Armour::outside) {
                if (bare == "-----BEGIN PGP SIGNED MESSAGE-----")
                    state = Armour::headers;
                else if (bare.starts_with("-----BEGIN PGP "))
                    state = Armour::skipped;
                else
                    reader.read(line);
            } else if (state == Armour::headers) {
                // "Hash: SHA256" names the signature's digest, not the text's.
                if (bare.empty())
                    state = Armour::signed_text;
            } else if (bare.starts_with("-----END PGP ")) {
                state = Armour::outside;
            }
            break;
        }
    }
}

bool may_be_of(const Candidate& candidate, const Algorithm& algorithm)
{
    if (candidate.named)
        return candidate.algorithm && candidate.algorithm->name == algorithm.name;
    return candidate.bytes.size() == algorithm.digest_bytes;
}

bool one_value(const std::vector<const Candidate*>& candidates)
{
    return std::ranges::all_of(candidates,
        [&candidates](const Candidate* c) { return c->bytes == candidates.front()->bytes; });
}

std::size_t index_of(const Algorithm* algorithm)
{
    return static_cast<std::size_t>(algorithm - ALGORITHMS.data());
}

// The other algorithms the candidates are of, when they tell one story: all the same digest, or
// each named as an algorithm of its own.
Verdict other_algorithms(const std::vector<const Candidate*>& candidates)
{
    std::array<std::size_t, ALGORITHMS.size()> times_named {};
    bool each_named_once = true;
    for (const Candidate* c : candidates) {
        const bool again
            = c->named && c->algorithm != nullptr && ++times_named[index_of(c->algorithm)] > 1;
        if (!c->named || again)
            each_named_once = false;
    }
    if (!each_named_once && !one_value(candidates))
        return {};
    Verdict verdict { Expectation::other_algorithm, {} };
    for (const std::string_view name : algos_available()) {
        const Algorithm* algorithm = find_algorithm(name);
        if (std::ranges::any_of(candidates, [algorithm](const Candidate* c) {
                return c->named ? c->algorithm == algorithm
                                : c->bytes.size() == algorithm->digest_bytes;
            }))
            verdict.algorithms.push_back(name);
    }
    if (verdict.algorithms.empty())
        return {};
    return verdict;
}

} // namespace

Verdict compare_with_clipboard(std::string_view text, const Algorithm& algorithm,
    std::string_view digest_hex, std::string_view file_name, std::string_view last_copy)
{
    const std::optional<std::string> digest = hex_bytes(digest_hex);
    if (!digest || digest->size() != algorithm.digest_bytes || text.size() > CLIPBOARD_TEXT_LIMIT
        || text.find('\0') != std::string_view::npos || !is_utf8(text))
        return {};
    if (!trimmed_lines(last_copy).empty() && trimmed_lines(text) == trimmed_lines(last_copy))
        return {};
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    Reader reader(file_name);
    Unwrapper unwrapper(reader);
    read_lines(text, unwrapper);
    unwrapper.finish();

    std::vector<const Candidate*> considered;
    if (!file_name.empty()) {
        for (const Candidate& candidate : reader.candidates) {
            if (names_file(candidate.file, file_name))
                considered.push_back(&candidate);
        }
    }
    // A digest given for another file may be expected for this one only to say it differs: the
    // file may be a stale copy of that other one. Text has no name to tell it from a file's.
    bool for_another_file = false;
    if (considered.empty() && !reader.file_named) {
        for (const Candidate& candidate : reader.candidates) {
            considered.push_back(&candidate);
            for_another_file = for_another_file || (!file_name.empty() && !candidate.file.empty());
        }
    }
    if (considered.empty())
        return {};

    std::vector<const Candidate*> expected;
    std::ranges::copy_if(considered, std::back_inserter(expected),
        [&algorithm](const Candidate* c) { return may_be_of(*c, algorithm); });
    if (expected.empty())
        return other_algorithms(considered);
    if (!one_value(expected))
        return {};
    if (expected.front()->bytes != *digest)
        return { Expectation::mismatch, {} };
    if (for_another_file)
        return {};
    return { Expectation::match, {} };
}
