// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <system_error>

// The outcome of digesting a file: the digest text, or why the file could not be read.
struct FileDigest {
    std::string digest; // lowercase hex; empty when `error` is set
    std::error_code error;

    explicit operator bool() const { return !error; }
};

// The digest text (lowercase hex) of the UTF-8 bytes `utf8_text`, fed to the context in one
// piece. `algorithm` must be a name from algos_available().
std::string hash_it(std::string_view utf8_text, std::string_view algorithm);

// Streams the file named by the exact bytes `filename` through `algorithm`'s digest, in pieces of
// the algorithm's block size. Only regular files and block devices are read: anything else (a
// directory, a FIFO, a character device, a socket) fails at once, without waiting on it. A read
// error part-way is a failure, never the digest of the bytes read so far.
FileDigest hash_file_chunks(const std::string& filename, std::string_view algorithm);

// The same streaming digest of what remains to be read from the open descriptor `fd`, which the
// caller keeps and closes.
FileDigest hash_descriptor(int fd, std::string_view algorithm);
