// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>

struct Algorithm;

// The outcome of a digest: the digest text, or why there is none. Nothing here throws: every
// failure, of the file or of the digest library, comes back as `error`.
struct DigestResult {
    std::string digest; // lowercase hex; empty when `error` is set
    std::error_code error;

    explicit operator bool() const { return !error; }
};

// The digest engine's own failures; their category names each one for a message.
enum class DigestError {
    not_a_regular_file = 1, // a FIFO, a character device or a socket, which might never end
    changed_while_read, // size, modification or change time differ after the read
    digest_unavailable, // the digest library cannot fetch or start this algorithm
    digest_failed, // the digest library failed part-way
    stopped, // asked to stop before the end of the file
};
std::error_code make_error_code(DigestError error);

template <> struct std::is_error_code_enum<DigestError> : std::true_type {
};

// `algorithm` is always one of the table's (find_algorithm()): a command looks a name up once.

// The digest text (lowercase hex) of the UTF-8 bytes `utf8_text`, fed to the context in one
// piece.
DigestResult hash_it(std::string_view utf8_text, const Algorithm& algorithm);

// Called after each read of a file with the number of bytes read so far, before they are
// digested. It lets a test change the file between two reads.
using AfterRead = std::function<void(std::uint64_t bytes_read)>;

// Streams the file named by the exact bytes `filename` through `algorithm`'s digest, in pieces of
// the algorithm's block size. Only regular files and block devices are read: anything else (a
// directory, a FIFO, a character device, a socket) fails at once, without waiting on it. A read
// error part-way is a failure, never the digest of the bytes read so far; so is a file whose
// size, modification time or change time differ between the start and the end of the read. A
// stop requested through `stop` ends the digest after the read under way, as
// DigestError::stopped, with the file closed.
DigestResult hash_file_chunks(const std::string& filename, const Algorithm& algorithm,
    const AfterRead& after_read = {}, const std::stop_token& stop = {});

// The same streaming digest of what remains to be read from the open descriptor `fd`, which the
// caller keeps and closes.
DigestResult hash_descriptor(int fd, const Algorithm& algorithm, const AfterRead& after_read = {},
    const std::stop_token& stop = {});
