// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// How far the read of a file has come, as the window tells it while a file is digested.
struct ReadProgress {
    std::uint64_t bytes_read = 0;
    std::optional<std::uint64_t> total; // the file's size, when it is known before the read
    double seconds = 0; // since the read began
};

// The progress line is longer than a description: it fits the info line's width at the window's
// font in this many code points.
inline constexpr qsizetype PROGRESS_LINE_LIMIT = 64;

// The share of the file read, in whole per cent rounded down; none when the size is unknown or
// the file has grown past it.
std::optional<int> percent_read(const ReadProgress& progress);

// The info line while a file is digested: "sha3_512 of big.img: 37 % · 3.0 of 8.0 GB · 165 MB/s
// · 30 s left"; without a known size, "sha3_512 of sda: 3.0 GB · 165 MB/s". Sizes and speeds in
// powers of 1000, as disk makers and file managers give them. The file's name, without its
// folder, is cut so that the figures fit within PROGRESS_LINE_LIMIT.
QString progress_line(const QString& algorithm, const QString& path, const ReadProgress& progress);

// The info line once a digest has been stopped: "sha3_512 digest of big.img stopped".
QString stopped_message(const QString& algorithm, const QString& path);
