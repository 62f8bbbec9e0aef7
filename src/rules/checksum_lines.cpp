// SPDX-License-Identifier: MIT
// The reader of checksum lines: each line is tried as a table row, a BSD line, a sum line, a
// header and a label, in that order, and else searched for digests in free text.
#include "rules/checksum_lines.h"

#include "rules/encodings.h"

#include <algorithm>
#include <utility>

namespace clipboard_text {

namespace {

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

} // namespace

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

} // namespace clipboard_text
