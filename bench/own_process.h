// SPDX-License-Identifier: MIT
// What the benchmarks that measure one case per process share: each case runs in a fresh copy
// of the benchmark, so that no case inherits the memory or the caches of another.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// The high-water mark of this process's own memory. Unlike ru_maxrss it cannot inherit the peak
// of the parent that spawned it.
inline long own_peak_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// Runs this program again with `arguments` and returns what it wrote to standard output, or
// nothing when it could not run or did not end with status 0. `usage`, when given, receives the
// resources the copy used.
inline std::optional<std::string> run_self(
    const std::vector<std::string>& arguments, rusage* usage = nullptr)
{
    char self[] = "/proc/self/exe";
    FILE* output = std::tmpfile();
    if (!output)
        return std::nullopt;
    std::vector<char*> argv { self };
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(output), 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage child_usage {};
    std::optional<std::string> written;
    if (spawned == 0 && ::wait4(pid, &status, 0, &child_usage) == pid && WIFEXITED(status)
        && WEXITSTATUS(status) == 0) {
        written.emplace();
        std::rewind(output);
        char buffer[4096];
        while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, output))
            written->append(buffer, read);
        if (usage)
            *usage = child_usage;
    }
    std::fclose(output);
    return written;
}
