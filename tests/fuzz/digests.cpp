// SPDX-License-Identifier: MIT
// The digest engine against OpenSSL fed everything in one call, for all twelve names: hash_it()
// on any bytes, and hash_file_chunks() on files whose sizes lie around multiples of a block,
// where the last read comes up short or returns nothing.
#include "digest/algorithms.h"
#include "digest/digest.h"
#include "expect.h"

#include <openssl/evp.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string one_shot_digest(const Algorithm& algorithm, const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD* md = EVP_MD_fetch(nullptr, algorithm.openssl_name, nullptr);
    expect(md && EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr) == 1,
        "OpenSSL digests");
    EVP_MD_free(md);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", digest[i]);
        hex += digits;
    }
    return hex;
}

// One file for the whole run, in the temporary folder.
const std::string& file_name()
{
    static const std::string name = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/kivo-fuzz-digests-"
            + std::to_string(::getpid());
    }();
    return name;
}

void write_file(const std::string& bytes)
{
    const int fd = ::open(file_name().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    expect(fd >= 0, "the file can be written");
    expect(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
        "the file is written whole");
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::atexit([] { ::unlink(file_name().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // The file: a whole number of one algorithm's blocks, give or take a few bytes, made of the
    // input's pattern repeated. Most are a few blocks long; some reach past the engine's read
    // buffer, a few hundred KiB.
    const Algorithm& sized_by = ALGORITHMS[input.ConsumeIntegralInRange<std::size_t>(0, 11)];
    const auto blocks = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::size_t>(0, 4)
                                            : input.ConsumeIntegralInRange<std::size_t>(0, 8191);
    const auto offset = input.ConsumeIntegralInRange<int>(-3, 3);
    const std::string pattern = input.ConsumeRandomLengthString(64);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const long file_size = static_cast<long>(blocks * sized_by.block_bytes) + offset;
    std::string contents(static_cast<std::size_t>(std::max(0L, file_size)), '\0');
    for (std::size_t i = 0; i < contents.size(); ++i)
        contents[i] = pattern.empty() ? static_cast<char>(i) : pattern[i % pattern.size()];
    write_file(contents);

    for (const Algorithm& algorithm : ALGORITHMS) {
        const DigestResult of_text = hash_it(text, algorithm);
        expect(of_text && of_text.digest == one_shot_digest(algorithm, text),
            "hash_it() equals OpenSSL's one-shot digest");
        const DigestResult of_file = hash_file_chunks(file_name(), algorithm);
        expect(of_file && of_file.digest == one_shot_digest(algorithm, contents),
            "hash_file_chunks() equals OpenSSL's one-shot digest of the file's bytes");
    }
    return 0;
}
