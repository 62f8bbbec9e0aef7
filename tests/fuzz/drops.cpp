// SPDX-License-Identifier: MIT
// dropped_file() on URL lists as another program may send them. Each input makes a few entries
// with names of any bytes in a folder of its own (files, folders, links to either, dangling
// links) and a list of URLs to them, spelled in any way a URI allows. A drag is taken exactly
// when it brings one local file that is not a folder, and then as that file's exact bytes.
// Inputs that are not such a list are given to Qt as the raw text/uri-list: whatever Qt makes
// of it, a drag taken is of one URL, naming one existing file that is not a folder.
#include "expect.h"
#include "rules/local_path.h"
#include "window/file_drop.h"

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QUrl>

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

enum class Kind { file, folder, link_to_file, link_to_folder, dangling_link, missing };

struct Entry {
    std::string path; // exact bytes
    Kind kind;
};

// The folder of this run, holding one folder for each input, a file and a folder for the links.
const std::string& run_folder()
{
    static const std::string folder = [] {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern
            = std::string(temporary && *temporary ? temporary : "/tmp") + "/kivo-fuzz-drops-XXXXXX";
        expect(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
        return pattern;
    }();
    return folder;
}

void remove_tree(const std::string& folder)
{
    ::nftw(
        folder.c_str(),
        [](const char* path, const struct stat*, int, FTW*) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

bool make(const std::string& path, Kind kind)
{
    switch (kind) {
    case Kind::file: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
    case Kind::folder:
        return ::mkdir(path.c_str(), 0700) == 0;
    case Kind::link_to_file:
        return ::symlink((run_folder() + "/file").c_str(), path.c_str()) == 0;
    case Kind::link_to_folder:
        return ::symlink((run_folder() + "/folder").c_str(), path.c_str()) == 0;
    case Kind::dangling_link:
        return ::symlink((run_folder() + "/missing").c_str(), path.c_str()) == 0;
    case Kind::missing:
        return ::access(path.c_str(), F_OK) != 0;
    }
    return false;
}

bool is_unreserved(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
        || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// `path` as a URL path: every byte that is not unreserved percent-encoded, and some of the
// others too, in either case of hexadecimal digits, as the input chooses. Slashes separate.
std::string url_path(const std::string& path, FuzzedDataProvider& input)
{
    std::string encoded;
    const bool upper_case = input.ConsumeBool();
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '/' || (is_unreserved(byte) && !input.ConsumeBool())) {
            encoded += c;
            continue;
        }
        static constexpr char UPPER[] = "0123456789ABCDEF";
        static constexpr char LOWER[] = "0123456789abcdef";
        const char* digits = upper_case ? UPPER : LOWER;
        encoded += '%';
        encoded += digits[byte >> 4];
        encoded += digits[byte & 0xF];
    }
    return encoded;
}

// A local URL is "file://" with no host or "localhost", or "file:" with no authority at all.
std::string url_of(const std::string& path, bool& local, FuzzedDataProvider& input)
{
    static constexpr const char* PREFIXES[][2] = {
        { "file://", "local" },
        { "file:", "local" },
        { "file://localhost", "local" },
        { "FILE://LocalHost", "local" },
        { "file://elsewhere", "remote" },
        { "https://example.org", "remote" },
    };
    const auto& prefix = PREFIXES[input.ConsumeIntegralInRange<std::size_t>(0, 5)];
    local = std::string_view(prefix[1]) == "local";
    return prefix[0] + url_path(path, input);
}

// Makes the input's entries in `folder`; names that cannot be made, or are taken, are left out.
std::vector<Entry> make_entries(const std::string& folder, FuzzedDataProvider& input)
{
    std::vector<Entry> entries;
    for (auto count = input.ConsumeIntegralInRange(1, 4); count > 0; --count) {
        const auto kind = static_cast<Kind>(input.ConsumeIntegralInRange(0, 5));
        const std::string name = input.ConsumeRandomLengthString(24);
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
            || name.find('\0') != std::string::npos)
            continue;
        const std::string path = folder + '/' + name;
        const bool named_before
            = std::ranges::any_of(entries, [&](const Entry& entry) { return entry.path == path; });
        if (!named_before && make(path, kind))
            entries.push_back({ path, kind });
    }
    return entries;
}

// A list of URLs to the entries, its lines ended as the input chooses, blank lines among them.
// No comment lines: Qt takes each for a URL, so that a list with one would be refused.
void drop_urls(const std::vector<Entry>& entries, FuzzedDataProvider& input)
{
    const char* const line_end = input.ConsumeBool() ? "\r\n" : "\n";
    std::string uri_list;
    std::vector<std::pair<const Entry*, bool>> brought; // each URL's entry, and whether it is local
    for (auto count = input.ConsumeIntegralInRange(0, 3); count > 0; --count) {
        const Entry& entry
            = entries[input.ConsumeIntegralInRange<std::size_t>(0, entries.size() - 1)];
        bool local = false;
        uri_list += url_of(entry.path, local, input) + line_end;
        brought.emplace_back(&entry, local);
        if (input.ConsumeBool())
            uri_list += line_end;
    }
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), QByteArray::fromStdString(uri_list));
    data.setText(QString::fromStdString(input.ConsumeRemainingBytesAsString()));

    const std::optional<QString> dropped = dropped_file(data);
    const bool one_file = brought.size() == 1 && brought.front().second
        && (brought.front().first->kind == Kind::file
            || brought.front().first->kind == Kind::link_to_file);
    if (dropped.has_value() != one_file
        || (dropped && local_file_name(*dropped) != brought.front().first->path)) {
        std::fprintf(stderr, "entries (kind, exact bytes in hex):\n");
        for (const Entry& entry : entries)
            std::fprintf(stderr, "  %d %s\n", static_cast<int>(entry.kind),
                QByteArray::fromStdString(entry.path).toHex().constData());
        std::fprintf(stderr, "text/uri-list:\n%s", uri_list.c_str());
        std::fprintf(stderr, "taken: %s\n", dropped ? qUtf8Printable(*dropped) : "nothing");
    }
    expect(dropped.has_value() == one_file,
        "a drag is taken exactly when it brings one local file that is not a folder");
    if (dropped)
        expect(local_file_name(*dropped) == brought.front().first->path,
            "the file taken is named by its exact bytes");
}

// Any text as the URL list, with each "@" in it standing for the entries' folder.
void drop_raw_list(const std::string& folder, FuzzedDataProvider& input)
{
    QByteArray uri_list = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    uri_list.replace('@', QByteArray::fromStdString(folder));
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uri_list);

    const std::optional<QString> dropped = dropped_file(data);
    if (!dropped)
        return;
    expect(data.urls().size() == 1, "a drag taken brings one URL");
    const std::optional<std::string> name = local_file_name(*dropped);
    struct stat status { };
    expect(name && ::stat(name->c_str(), &status) == 0 && !S_ISDIR(status.st_mode),
        "a drag taken names one existing file that is not a folder");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    expect(make(run_folder() + "/file", Kind::file) && make(run_folder() + "/folder", Kind::folder),
        "the links' targets can be made");
    std::atexit([] { remove_tree(run_folder()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool raw = input.ConsumeBool();
    const std::string folder = run_folder() + "/input";
    expect(::mkdir(folder.c_str(), 0700) == 0, "the input's folder can be made");
    const std::vector<Entry> entries = make_entries(folder, input);
    if (raw)
        drop_raw_list(folder, input);
    else if (!entries.empty())
        drop_urls(entries, input);
    remove_tree(folder);
    return 0;
}
