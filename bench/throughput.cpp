// SPDX-License-Identifier: MIT
// Digests one file with every algorithm, Kivo against OpenSSL in memory, `openssl dgst` and the
// coreutils tool, alternating the contenders so that machine noise hits them alike. Kivo runs
// twice: the engine alone, and as "Kivo file" runs it, letting the application's events through
// while it reads. Prints the median throughput of each and fails loudly when any two digests
// differ.
#include "commands/digest_in_progress.h"
#include "commands/result_display.h"
#include "digest/algorithms.h"
#include "digest/digest.h"

#include <QCoreApplication>
#include <QString>

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Takes what a file digest shows, as the window does, and keeps the last progress line.
class DiscardingDisplay : public ResultDisplay {
public:
    void set_result_text(const QString&) override { }
    void set_info_line(const QString&) override { }
    void set_path_line(const QString&) override { }
    void show_progress(const QString& line, std::optional<int>) override { last_line = line; }

    QString last_line;
};

std::optional<std::uint64_t> size_of(const std::string& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

struct Contender {
    std::string name;
    // Returns the digest text, or nothing when the contender could not run.
    std::function<std::optional<std::string>()> run;
};

// The file's bytes in anonymous memory, touched once, so that the in-memory contender never
// waits on a page fault.
std::vector<unsigned char> load(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status { };
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (count <= 0) {
            std::perror(path.c_str());
            std::exit(2);
        }
        done += static_cast<std::size_t>(count);
    }
    ::close(fd);
    return bytes;
}

std::string hex(const unsigned char* digest, unsigned int length)
{
    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += HEX_DIGITS[digest[i] >> 4];
        text += HEX_DIGITS[digest[i] & 0xf];
    }
    return text;
}

// OpenSSL over bytes already in memory, fed in pieces of `piece` bytes. In one piece it is what
// the file digest could reach at best; one block per piece, as Kivo feeds them, shows what the
// per-update overhead alone costs.
std::optional<std::string> in_memory(
    const Algorithm& algorithm, const std::vector<unsigned char>& bytes, std::size_t piece)
{
    EVP_MD* method = EVP_MD_fetch(nullptr, algorithm.openssl_name, nullptr);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    bool done = method && context && EVP_DigestInit_ex2(context, method, nullptr);
    for (std::size_t offset = 0; done && offset < bytes.size(); offset += piece)
        done = EVP_DigestUpdate(
            context, bytes.data() + offset, std::min(piece, bytes.size() - offset));
    done = done && EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    EVP_MD_free(method);
    if (!done)
        return std::nullopt;
    return hex(digest, length);
}

// Runs `argv` with its standard output in a pipe and returns the first word it printed: the
// digest, for `openssl dgst -r` and the coreutils tools alike.
std::optional<std::string> first_word_of(const std::vector<std::string>& argv)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string output;
    char chunk[512];
    ssize_t count = 0;
    while (spawned == 0 && (count = ::read(out[0], chunk, sizeof chunk)) != 0) {
        if (count > 0)
            output.append(chunk, static_cast<std::size_t>(count));
        else if (errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output.substr(0, output.find_first_of(" \n"));
}

// The coreutils tool for an algorithm, where there is one.
std::optional<std::string> coreutils_tool(std::string_view name)
{
    static const std::map<std::string_view, std::string> TOOLS { { "md5", "md5sum" },
        { "sha1", "sha1sum" }, { "sha224", "sha224sum" }, { "sha256", "sha256sum" },
        { "sha384", "sha384sum" }, { "sha512", "sha512sum" }, { "blake2b", "b2sum" } };
    const auto found = TOOLS.find(name);
    if (found == TOOLS.end())
        return std::nullopt;
    return found->second;
}

// The `openssl dgst` option: the OpenSSL name in lowercase, with the BLAKE2 digest lengths in bits.
std::string openssl_option(const Algorithm& algorithm)
{
    if (algorithm.name == "blake2b")
        return "-blake2b512";
    if (algorithm.name == "blake2s")
        return "-blake2s256";
    std::string option = "-";
    for (const char c : std::string_view(algorithm.openssl_name))
        option += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return option;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string figure(const std::optional<double>& value, const char* format)
{
    if (!value)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s FILE [ROUNDS] [ALGORITHM]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string_view only = argc > 3 ? argv[3] : "";
    const std::vector<unsigned char> bytes = load(path);
    // Whose events "Kivo file" lets through; a program without a window has few.
    const QCoreApplication application(argc, argv);
    const double megabytes = static_cast<double>(bytes.size()) / 1e6;

    std::printf("%zu bytes, %d rounds, median throughput in MB/s (10^6 bytes per second)\n\n",
        bytes.size(), rounds);
    std::printf("%-9s %9s %9s %9s %9s %9s %9s %10s %10s %11s %11s  %s\n", "algorithm", "kivo",
        "events", "memory", "blocks", "openssl", "coreutils", "kivo/ossl", "kivo/mem", "blocks/mem",
        "events/kivo", "digests");
    std::fflush(stdout);

    bool all_agree = true;
    for (const Algorithm& algorithm : ALGORITHMS) {
        if (!only.empty() && algorithm.name != only)
            continue;
        std::vector<Contender> contenders {
            { "kivo",
                [&]() -> std::optional<std::string> {
                    DigestResult result = hash_file_chunks(path, algorithm);
                    if (!result)
                        return std::nullopt;
                    return result.digest;
                } },
            { "events",
                [&]() -> std::optional<std::string> {
                    // As "Kivo file" runs it: its progress made and told, a stop looked at.
                    DiscardingDisplay display;
                    DigestInProgress in_progress(display,
                        QString::fromLatin1(
                            algorithm.name.data(), qsizetype(algorithm.name.size())),
                        QString::fromStdString(path), size_of(path));
                    DigestResult result = hash_file_chunks(
                        path, algorithm,
                        [&](std::uint64_t bytes_read) { in_progress.after_read(bytes_read); },
                        in_progress.stop_token());
                    if (!result)
                        return std::nullopt;
                    return result.digest;
                } },
            { "memory", [&] { return in_memory(algorithm, bytes, bytes.size()); } },
            { "blocks", [&] { return in_memory(algorithm, bytes, algorithm.block_bytes); } },
            { "openssl",
                [&] {
                    return first_word_of(
                        { "openssl", "dgst", "-r", openssl_option(algorithm), path });
                } },
        };
        if (const std::optional<std::string> tool = coreutils_tool(algorithm.name))
            contenders.push_back({ "coreutils", [=] { return first_word_of({ *tool, path }); } });

        std::map<std::string, std::vector<double>> speeds;
        std::map<std::string, std::string> digests; // each contender's last, for a mismatch
        std::optional<std::string> reference;
        bool agree = true;
        for (int round = 0; round < rounds; ++round) {
            // Each round starts with the next contender, so none is always first after a pause.
            for (std::size_t i = 0; i < contenders.size(); ++i) {
                const Contender& contender = contenders[(i + round) % contenders.size()];
                const Clock::time_point start = Clock::now();
                const std::optional<std::string> digest = contender.run();
                const std::chrono::duration<double> seconds = Clock::now() - start;
                digests[contender.name] = digest.value_or("(failed)");
                if (!reference)
                    reference = digest;
                agree = agree && digest && digest == reference;
                speeds[contender.name].push_back(megabytes / seconds.count());
            }
        }

        auto speed = [&](const std::string& name) -> std::optional<double> {
            if (!speeds.contains(name))
                return std::nullopt;
            return median(speeds[name]);
        };
        // Each round's two runs were neighbours in time, so their ratio carries less of the
        // machine's drift than the ratio of two medians would.
        auto ratio = [&](const std::string& name, const std::string& other) {
            std::vector<double> ratios;
            ratios.reserve(static_cast<std::size_t>(rounds));
            for (int round = 0; round < rounds; ++round)
                ratios.push_back(speeds[name][round] / speeds[other][round]);
            return median(ratios);
        };
        std::printf("%-9s %9s %9s %9s %9s %9s %9s %10s %10s %11s %11s  %s\n",
            std::string(algorithm.name).c_str(), figure(speed("kivo"), "%.0f").c_str(),
            figure(speed("events"), "%.0f").c_str(), figure(speed("memory"), "%.0f").c_str(),
            figure(speed("blocks"), "%.0f").c_str(), figure(speed("openssl"), "%.0f").c_str(),
            figure(speed("coreutils"), "%.0f").c_str(),
            figure(ratio("kivo", "openssl"), "%.2f").c_str(),
            figure(ratio("kivo", "memory"), "%.2f").c_str(),
            figure(ratio("blocks", "memory"), "%.2f").c_str(),
            figure(ratio("events", "kivo"), "%.3f").c_str(), agree ? "agree" : "MISMATCH");
        std::fflush(stdout);
        if (!agree) {
            all_agree = false;
            for (const auto& [name, digest] : digests)
                std::fprintf(stderr, "  %-9s %s\n", name.c_str(), digest.c_str());
        }
    }
    if (!all_agree) {
        std::fprintf(stderr, "\nFAILED: the contenders printed different digests\n");
        return 1;
    }
    return 0;
}
