// SPDX-License-Identifier: MIT
#include "digest/digest.h"

#include "digest/algorithms.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Reads are made into a buffer of about this size: large enough to keep system calls rare
// (four per MiB), small enough to stay in the L2 cache while the context consumes it.
constexpr std::size_t READ_BUFFER_BYTES = std::size_t { 256 } * 1024;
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

class DigestErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "kivo digest"; }
    std::string message(int value) const override
    {
        switch (static_cast<DigestError>(value)) {
        case DigestError::not_a_regular_file:
            return "Not a regular file";
        case DigestError::changed_while_read:
            return "The file changed while it was read";
        case DigestError::digest_unavailable:
            return "OpenSSL cannot provide this digest";
        case DigestError::digest_failed:
            return "OpenSSL failed while computing the digest";
        case DigestError::stopped:
            return "Stopped before the end of the file";
        }
        return "Unknown digest error";
    }
};

std::error_code last_error() { return { errno, std::system_category() }; }

// A failure of OpenSSL's, whose own reasons wait in this thread's error queue. Only the kind of
// failure is reported, so the queue is emptied for the next digest.
std::error_code openssl_failure(DigestError error)
{
    ERR_clear_error();
    return error;
}

// A fresh context for `algorithm`, or null. The context keeps its own reference to the fetched
// method.
DigestContext start_digest(const Algorithm& algorithm)
{
    const std::unique_ptr<EVP_MD, DigestMethodFree> method(
        EVP_MD_fetch(nullptr, algorithm.openssl_name, nullptr));
    DigestContext context(EVP_MD_CTX_new());
    if (!method || !context || !EVP_DigestInit_ex2(context.get(), method.get(), nullptr))
        return nullptr;
    return context;
}

DigestResult finish_digest(EVP_MD_CTX* context)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_DigestFinal_ex(context, digest, &length))
        return { {}, openssl_failure(DigestError::digest_failed) };

    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string text(2 * std::size_t { length }, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        text[2 * i] = HEX_DIGITS[digest[i] >> 4];
        text[2 * i + 1] = HEX_DIGITS[digest[i] & 0xf];
    }
    return { std::move(text), {} };
}

// Whether the file behind two looks at it may hold different bytes: a write or a truncation
// moves the modification and change times, and most also the size.
bool changed(const struct stat& before, const struct stat& after)
{
    return before.st_size != after.st_size || before.st_mtim.tv_sec != after.st_mtim.tv_sec
        || before.st_mtim.tv_nsec != after.st_mtim.tv_nsec
        || before.st_ctim.tv_sec != after.st_ctim.tv_sec
        || before.st_ctim.tv_nsec != after.st_ctim.tv_nsec;
}

} // namespace

std::error_code make_error_code(DigestError error)
{
    static const DigestErrorCategory category;
    return { static_cast<int>(error), category };
}

DigestResult hash_it(std::string_view utf8_text, const Algorithm& algorithm)
{
    const DigestContext context = start_digest(algorithm);
    if (!context)
        return { {}, openssl_failure(DigestError::digest_unavailable) };
    if (!EVP_DigestUpdate(context.get(), utf8_text.data(), utf8_text.size()))
        return { {}, openssl_failure(DigestError::digest_failed) };
    return finish_digest(context.get());
}

DigestResult hash_descriptor(
    int fd, const Algorithm& algorithm, const AfterRead& after_read, const std::stop_token& stop)
{
    const std::size_t block = algorithm.block_bytes;
    // A whole number of blocks, so that a full read leaves no piece behind.
    const std::size_t capacity = READ_BUFFER_BYTES / block * block;
    const std::unique_ptr<std::byte, BufferFree> buffer(static_cast<std::byte*>(
        std::aligned_alloc(PAGE_BYTES, (capacity + PAGE_BYTES - 1) / PAGE_BYTES * PAGE_BYTES)));
    if (!buffer)
        return { {}, std::make_error_code(std::errc::not_enough_memory) };

    const DigestContext context = start_digest(algorithm);
    if (!context)
        return { {}, openssl_failure(DigestError::digest_unavailable) };
    std::byte* const data = buffer.get();
    std::size_t filled = 0; // bytes in the buffer not yet fed to the context
    std::uint64_t bytes_read = 0;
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
        bytes_read += static_cast<std::size_t>(count);
        if (after_read)
            after_read(bytes_read);
        // Looked at after the callback, which is where a stop is asked for.
        if (stop.stop_requested())
            return { {}, DigestError::stopped };
        // The context gets the file one block per call. A whole block goes straight to the
        // compression function; OpenSSL never has to keep a partial block between calls.
        const std::size_t whole = filled - filled % block;
        for (std::size_t offset = 0; offset < whole; offset += block) {
            if (!EVP_DigestUpdate(context.get(), data + offset, block))
                return { {}, openssl_failure(DigestError::digest_failed) };
        }
        // A short read can leave part of a block; it waits at the front for the next read.
        std::copy(data + whole, data + filled, data);
        filled -= whole;
    }
    if (filled > 0 && !EVP_DigestUpdate(context.get(), data, filled))
        return { {}, openssl_failure(DigestError::digest_failed) };
    return finish_digest(context.get());
}

DigestResult hash_file_chunks(const std::string& filename, const Algorithm& algorithm,
    const AfterRead& after_read, const std::stop_token& stop)
{
    // O_NONBLOCK keeps the open itself from waiting, as it would on a FIFO with no writer.
    const FileDescriptor file(
        ::open(filename.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return { {}, last_error() };

    struct stat before { };
    if (::fstat(file.get(), &before) != 0)
        return { {}, last_error() };
    if (S_ISDIR(before.st_mode))
        return { {}, std::make_error_code(std::errc::is_a_directory) };
    // Only these two come to an end; a FIFO, a terminal or /dev/zero could block forever.
    if (!S_ISREG(before.st_mode) && !S_ISBLK(before.st_mode))
        return { {}, DigestError::not_a_regular_file };

    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return { {}, last_error() };
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    DigestResult result = hash_descriptor(file.get(), algorithm, after_read, stop);
    if (!result)
        return result;

    // Bytes written, cut or appended during the read would make a digest of no version of the
    // file.
    struct stat after { };
    if (::fstat(file.get(), &after) != 0)
        return { {}, last_error() };
    if (changed(before, after))
        return { {}, DigestError::changed_while_read };
    return result;
}
