// SPDX-License-Identifier: MIT
#pragma once

// The lines of a checksum file and their kin, read one at a time with what earlier lines said:
// sha256sum's and BSD's lines, PowerShell's Get-FileHash table and list, headers over the lines
// below, labels, a file's name on the line over its digest. What they yield are candidates, each
// a digest with what the text says of it, for the verdict to choose among.

#include "digest/algorithms.h"
#include "rules/algorithm_names.h"
#include "rules/digests_in_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clipboard_text {

// A digest the text gives, with what the text says of it.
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

// A file as a line gives it, which may be a path with "/" or "\" between its parts.
bool names_file(std::string_view listed, std::string_view file_name);

} // namespace clipboard_text
