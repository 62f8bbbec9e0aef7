// SPDX-License-Identifier: MIT
// The time the clipboard comparison takes on large texts: a 1 MiB SHA256SUMS file with the chosen
// file on its last line, the same clearsigned, one 1 MiB line of hex words and a text of the
// largest size read. Prints the median of the rounds and the rate; it judges nothing.
//   kivo_bench_expected_digest [ROUNDS]      21 unless given
#include "rules/expected_digest.h"
#include "digest/algorithms.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MIB = std::size_t { 1 } << 20;
// sha256sum of a file holding "Kivo 1.1 installer image\n".
constexpr const char* DIGEST = "4a8360c3c91f7c2aaed601c043c1ccb3bf97839939d10ffe7ebfb7cd5d9d1a46";
constexpr const char* FILE_NAME = "debian-12.5.0-amd64-netinst.iso";

// 64 hex digits that differ from line to line.
std::string line_digest(std::size_t line)
{
    std::string hex(64, '0');
    std::size_t value = line * 2654435761U + 12345;
    for (char& digit : hex) {
        value = value * 6364136223846793005U + 1442695040888963407U;
        digit = "0123456789abcdef"[(value >> 60) & 0x0F];
    }
    return hex;
}

// Lines of other files up to about `size` bytes, then the chosen file's.
std::string checksum_file(std::size_t size)
{
    std::string text;
    for (std::size_t line = 0; text.size() + 200 < size; ++line)
        text += line_digest(line) + "  pool/main/k/kivo/kivo_1.1-" + std::to_string(line)
            + "_amd64.deb\n";
    return text + DIGEST + "  " + FILE_NAME + "\n";
}

std::string clearsigned(const std::string& text)
{
    return "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA256\n\n" + text
        + "-----BEGIN PGP "
          "SIGNATURE-----\n\niQIzBAEBCAAdFiEEFV7H4hX34nCYFEMBc9gy8wX2e8YFAmYjYg4ACgkQ\n"
          "=Tb3c\n-----END PGP SIGNATURE-----\n";
}

std::string hex_words(std::size_t size)
{
    std::string text;
    while (text.size() + 6 < size)
        text += "cafe ";
    return text;
}

const char* name_of(Expectation expectation)
{
    switch (expectation) {
    case Expectation::none:
        return "none";
    case Expectation::match:
        return "match";
    case Expectation::mismatch:
        return "mismatch";
    case Expectation::other_algorithm:
        return "other algorithm";
    }
    return "?";
}

void measure(const char* label, const std::string& text, int rounds)
{
    const Algorithm& sha256 = *find_algorithm("sha256");
    std::vector<double> seconds;
    Verdict verdict;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        verdict = compare_with_clipboard(text, sha256, DIGEST, FILE_NAME);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(seconds);
    const double median = seconds[seconds.size() / 2];
    std::printf("%-34s %9zu bytes %8.2f ms %8.1f MB/s   %s\n", label, text.size(), median * 1e3,
        static_cast<double>(text.size()) / median / 1e6, name_of(verdict.expectation));
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::printf("clipboard comparison, sha256 chosen, median of %d rounds\n", rounds);
    const std::string sums = checksum_file(MIB);
    measure("SHA256SUMS, 1 MiB", sums, rounds);
    measure("SHA256SUMS, 1 MiB, clearsigned", clearsigned(sums), rounds);
    measure("one line of hex words, 1 MiB", hex_words(MIB), rounds);
    measure("SHA256SUMS at the limit", checksum_file(CLIPBOARD_TEXT_LIMIT), rounds);
    return 0;
}
