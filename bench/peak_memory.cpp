// SPDX-License-Identifier: MIT
// Peak resident memory of digesting each file in a child process of its own, against the first
// file given: the file digest streams, so its peak must not grow with the file.
#include "digest/digest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The difference that still counts as constant memory.
constexpr long CONSTANT_KIB = 2048;

// The high-water mark of this process's own memory. Unlike ru_maxrss it cannot inherit the peak
// of the parent that spawned it.
long own_peak_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

int digest_and_report(const std::string& algorithm, const std::string& path)
{
    const DigestResult result = hash_file_chunks(path, algorithm);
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
    char self[] = "/proc/self/exe";
    FILE* output = std::tmpfile();
    if (!output)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(output), 1);
    std::vector<char*> args { self, const_cast<char*>("--child"),
        const_cast<char*>(algorithm.c_str()), const_cast<char*>(path.c_str()), nullptr };
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Peak peak;
    int status = 0;
    rusage usage {};
    if (spawned == 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)
        && WEXITSTATUS(status) == 0) {
        std::rewind(output);
        char digest[256] = {};
        if (std::fscanf(output, "%ld %255s", &peak.own_kib, digest) == 2)
            peak.digest = digest;
        peak.maxrss_kib = usage.ru_maxrss;
    }
    std::fclose(output);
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
