// SPDX-License-Identifier: MIT
// Peak resident memory of digesting each file in a child process of its own, against the first
// file given: the file digest streams, so its peak must not grow with the file.
#include "digest/algorithms.h"
#include "digest/digest.h"
#include "own_process.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// The difference that still counts as constant memory.
constexpr long CONSTANT_KIB = 2048;

int digest_and_report(const std::string& algorithm, const std::string& path)
{
    const Algorithm* named = find_algorithm(algorithm);
    if (!named) {
        std::fprintf(stderr, "no algorithm named %s\n", algorithm.c_str());
        return 1;
    }
    const DigestResult result = hash_file_chunks(path, *named);
    if (!result) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), result.error.message().c_str());
        return 1;
    }
    std::printf("%ld %s\n", own_peak_kib(), result.digest.c_str());
    return 0;
}

struct Peak {
    long own_kib = -1; // VmHWM, reported by the child
    long maxrss_kib = -1; // ru_maxrss, as the parent sees it
    std::string digest;
};

Peak measure(const std::string& algorithm, const std::string& path)
{
    rusage usage {};
    const std::optional<std::string> output = run_self({ "--child", algorithm, path }, &usage);
    Peak peak;
    char digest[256] = {};
    if (output && std::sscanf(output->c_str(), "%ld %255s", &peak.own_kib, digest) == 2) {
        peak.digest = digest;
        peak.maxrss_kib = usage.ru_maxrss;
    }
    return peak;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string(argv[1]) == "--child")
        return digest_and_report(argv[2], argv[3]);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ALGORITHM BASELINE_FILE FILE...\n", argv[0]);
        return 2;
    }
    const std::string algorithm = argv[1];
    std::printf("peak resident memory of digesting with %s, in a child process each\n\n",
        algorithm.c_str());
    std::printf("%14s %12s %14s %14s\n", "file bytes", "VmHWM KiB", "ru_maxrss KiB", "vs baseline");
    long baseline = -1;
    bool constant = true;
    for (int i = 2; i < argc; ++i) {
        struct stat status { };
        const Peak peak = measure(algorithm, argv[i]);
        if (::stat(argv[i], &status) != 0 || peak.own_kib < 0) {
            std::fprintf(stderr, "FAILED: could not digest %s\n", argv[i]);
            return 1;
        }
        if (baseline < 0)
            baseline = peak.own_kib;
        const long growth = peak.own_kib - baseline;
        constant = constant && growth < CONSTANT_KIB;
        std::printf("%14lld %12ld %14ld %+13ld\n", static_cast<long long>(status.st_size),
            peak.own_kib, peak.maxrss_kib, growth);
    }
    std::printf("\nmemory %s (growth under %ld KiB)\n", constant ? "constant" : "NOT CONSTANT",
        CONSTANT_KIB);
    return 0;
}
