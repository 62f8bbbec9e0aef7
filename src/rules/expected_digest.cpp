// SPDX-License-Identifier: MIT
// The verdict on the clipboard's text: which of the digests the lines gave is the one expected
// for what was digested, and whether it has the bytes of the digest shown. The reading of the
// text is the other files' (text_lines, checksum_lines, digests_in_text, encodings).
#include "rules/expected_digest.h"

#include "rules/checksum_lines.h"
#include "rules/encodings.h"
#include "rules/text_lines.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>

using namespace clipboard_text;

namespace {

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
    read_lines(text, reader);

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
