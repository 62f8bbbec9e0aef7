// SPDX-License-Identifier: MIT
#include "digest/digest.h"

#include "digest/algorithms.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads are made into a buffer of about this size: large enough to keep system calls rare
// (four per MiB), small enough to stay in the L2 cache while the context consumes it.
constexpr std::size_t READ_BUFFER_BYTES = 256 * 1024;
// The buffer starts on a page boundary, so the kernel copies each page of the page cache into
// one page of ours rather than across two.
constexpr std::size_t PAGE_BYTES = 4096;

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct DigestMethodFree {
    void operator()(EVP_MD* method) const { EVP_MD_free(method); }
};
struct BufferFree {
    void operator()(std::byte* buffer) const { std::free(buffer); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

class NotReadableCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "kivo"; }
    std::string message(int) const override { return "Not a regular file"; }
};

std::error_code not_a_regular_file()
{
    static const NotReadableCategory category;
    return { 1, category };
}

std::error_code last_error() { return { errno, std::system_category() }; }

const Algorithm& algorithm_named(std::string_view name)
{
    const Algorithm* algorithm = find_algorithm(name);
    if (!algorithm)
        throw std::invalid_argument("unknown digest algorithm");
    return *algorithm;
}

// A fresh context for `algorithm`. The context keeps its own reference to the fetched method.
DigestContext start_digest(const Algorithm& algorithm)
{
    const std::unique_ptr<EVP_MD, DigestMethodFree> method(
        EVP_MD_fetch(nullptr, algorithm.openssl_name, nullptr));
    DigestContext context(EVP_MD_CTX_new());
    if (!method || !context || !EVP_DigestInit_ex2(context.get(), method.get(), nullptr))
        throw std::runtime_error("OpenSSL cannot compute this digest");
    return context;
}

void update_digest(EVP_MD_CTX* context, const void* data, std::size_t size)
{
    if (!EVP_DigestUpdate(context, data, size))
        throw std::runtime_error("OpenSSL cannot update this digest");
}

std::string finish_digest(EVP_MD_CTX* context)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_DigestFinal_ex(context, digest, &length))
        throw std::runtime_error("OpenSSL cannot finish this digest");

    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string text(2 * std::size_t { length }, '\0');
    for (unsigned int i = 0; i < length; ++i) {
        text[2 * i] = HEX_DIGITS[digest[i] >> 4];
        text[2 * i + 1] = HEX_DIGITS[digest[i] & 0xf];
    }
    return text;
}

} // namespace

std::string hash_it(std::string_view utf8_text, std::string_view algorithm)
{
    const DigestContext context = start_digest(algorithm_named(algorithm));
    update_digest(context.get(), utf8_text.data(), utf8_text.size());
    return finish_digest(context.get());
}

FileDigest hash_descriptor(int fd, std::string_view algorithm_name)
{
    const Algorithm& algorithm = algorithm_named(algorithm_name);
    const std::size_t block = algorithm.block_bytes;
    // A whole number of blocks, so that a full read leaves no piece behind.
    const std::size_t capacity = READ_BUFFER_BYTES / block * block;
    const std::unique_ptr<std::byte, BufferFree> buffer(static_cast<std::byte*>(
        std::aligned_alloc(PAGE_BYTES, (capacity + PAGE_BYTES - 1) / PAGE_BYTES * PAGE_BYTES)));
    if (!buffer)
        return { {}, std::make_error_code(std::errc::not_enough_memory) };

    const DigestContext context = start_digest(algorithm);
    std::byte* const data = buffer.get();
    std::size_t filled = 0; // bytes in the buffer not yet fed to the context
    for (;;) {
        const ssize_t count = ::read(fd, data + filled, capacity - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return { {}, last_error() };
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
        // The context gets the file one block per call. A whole block goes straight to the
        // compression function; OpenSSL never has to keep a partial block between calls.
        const std::size_t whole = filled - filled % block;
        for (std::size_t offset = 0; offset < whole; offset += block)
            update_digest(context.get(), data + offset, block);
        // A short read can leave part of a block; it waits at the front for the next read.
        std::copy(data + whole, data + filled, data);
        filled -= whole;
    }
    if (filled > 0)
        update_digest(context.get(), data, filled);
    return { finish_digest(context.get()), {} };
}

FileDigest hash_file_chunks(const std::string& filename, std::string_view algorithm)
{
    // O_NONBLOCK keeps the open itself from waiting, as it would on a FIFO with no writer.
    const FileDescriptor file(
        ::open(filename.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return { {}, last_error() };

    struct stat status { };
    if (::fstat(file.get(), &status) != 0)
        return { {}, last_error() };
    if (S_ISDIR(status.st_mode))
        return { {}, std::make_error_code(std::errc::is_a_directory) };
    // Only these two come to an end; a FIFO, a terminal or /dev/zero could block forever.
    if (!S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode))
        return { {}, not_a_regular_file() };

    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return { {}, last_error() };
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return hash_descriptor(file.get(), algorithm);
}
