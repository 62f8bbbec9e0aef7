// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct Algorithm {
    std::string_view name; // what the user types or picks
    const char* openssl_name;
    std::size_t block_bytes; // the standard's block size; for SHA-3 the sponge rate
    std::size_t digest_bytes; // the digest's size: half its number of hex digits
};

// Every algorithm Kivo offers, in the order they were first listed. This is the one place that
// knows an algorithm.
inline constexpr std::array<Algorithm, 12> ALGORITHMS { {
    { "sha3_224", "SHA3-224", 144, 28 },
    { "sha3_384", "SHA3-384", 104, 48 },
    { "sha512", "SHA512", 128, 64 },
    { "sha3_256", "SHA3-256", 136, 32 },
    { "sha3_512", "SHA3-512", 72, 64 },
    { "sha256", "SHA256", 64, 32 },
    { "sha1", "SHA1", 64, 20 },
    { "sha224", "SHA224", 64, 28 },
    { "md5", "MD5", 64, 16 },
    { "blake2b", "BLAKE2B-512", 128, 64 },
    { "blake2s", "BLAKE2S-256", 64, 32 },
    { "sha384", "SHA384", 128, 48 },
} };

inline constexpr std::string_view DEFAULT_ALGORITHM = "sha256";

// The names in ascending order of character codes, sorted once on first use: "sha384" comes
// before "sha3_224" and "sha512" is last.
const std::array<std::string_view, ALGORITHMS.size()>& algos_available();

// The algorithm whose name is exactly `name` (case-sensitive, nothing trimmed), or null.
const Algorithm* find_algorithm(std::string_view name);
