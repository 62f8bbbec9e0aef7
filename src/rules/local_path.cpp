// SPDX-License-Identifier: MIT
#include "rules/local_path.h"

#include "rules/descriptions.h"

#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A byte of a name that is not UTF-8, 0x80 to 0xFF, is kept as U+DC80 to U+DCFF.
constexpr char16_t KEPT_BYTE_BASE = 0xDC00;

bool is_kept_byte(const QString& path, qsizetype i)
{
    const char16_t c = path[i].unicode();
    return c >= KEPT_BYTE_BASE + 0x80 && c <= KEPT_BYTE_BASE + 0xFF
        && (i == 0 || !path[i - 1].isHighSurrogate());
}

// U+FFFD itself, in UTF-8. A name that holds it keeps these bytes too, since a U+FFFD in a path
// stands for a byte that Qt could not decode.
constexpr std::string_view REPLACEMENT_CHARACTER = "\xef\xbf\xbd";

// `bytes` decoded as Qt decodes a name, each byte that is no part of a character as U+FFFD, but
// with a byte order mark at the start kept: QString::fromUtf8() and QFile::decodeName() drop it
// there, and a piece of a name, or a name within a path, may start with one.
QString utf8_decoded(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

bool has_kept_byte(const QString& path)
{
    for (qsizetype i = 0; i < path.size(); ++i)
        if (is_kept_byte(path, i))
            return true;
    return false;
}

// The length of the well-formed UTF-8 character at the start of `bytes`, or 0 when none starts
// there (the Unicode Standard, table 3-7).
std::size_t character_length(std::string_view bytes)
{
    struct Form {
        unsigned char first_low, first_high, second_low, second_high;
        std::size_t length;
    };
    static constexpr Form FORMS[] = {
        { 0x00, 0x7F, 0x00, 0x00, 1 },
        { 0xC2, 0xDF, 0x80, 0xBF, 2 },
        { 0xE0, 0xE0, 0xA0, 0xBF, 3 },
        { 0xE1, 0xEC, 0x80, 0xBF, 3 },
        { 0xED, 0xED, 0x80, 0x9F, 3 },
        { 0xEE, 0xEF, 0x80, 0xBF, 3 },
        { 0xF0, 0xF0, 0x90, 0xBF, 4 },
        { 0xF1, 0xF3, 0x80, 0xBF, 4 },
        { 0xF4, 0xF4, 0x80, 0x8F, 4 },
    };
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (const Form& form : FORMS) {
        if (byte(0) < form.first_low || byte(0) > form.first_high)
            continue;
        if (bytes.size() < form.length)
            return 0;
        if (form.length > 1 && (byte(1) < form.second_low || byte(1) > form.second_high))
            return 0;
        for (std::size_t i = 2; i < form.length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF)
                return 0;
        return form.length;
    }
    return 0;
}

// The bytes of a path that holds kept bytes: those bytes, and everything else as UTF-8.
std::string exact_bytes(const QString& path)
{
    std::string bytes;
    qsizetype start = 0; // of the text since the last kept byte
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!is_kept_byte(path, i))
            continue;
        bytes += QStringView(path).sliced(start, i - start).toUtf8().toStdString();
        bytes += static_cast<char>(path[i].unicode() - KEPT_BYTE_BASE);
        start = i + 1;
    }
    return bytes + QStringView(path).sliced(start).toUtf8().toStdString();
}

struct DirectoryClose {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// The entry of `folder` whose decoded name is `decoded`: the name as encoded when no entry
// matches, or nothing when more than one does, since the decoded name cannot tell them apart.
std::optional<std::string> find_entry(const std::string& folder, const QString& decoded)
{
    const std::string encoded = QFile::encodeName(decoded).toStdString();
    const std::unique_ptr<DIR, DirectoryClose> directory(
        ::opendir(folder.empty() ? "." : folder.c_str()));
    if (!directory)
        return encoded;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (utf8_decoded(entry->d_name) != decoded)
            continue;
        if (found)
            return std::nullopt;
        found = entry->d_name;
    }
    return found.value_or(encoded);
}

} // namespace

std::optional<std::string> local_file_name(const QString& path)
{
    if (has_kept_byte(path))
        return exact_bytes(path);
    if (!path.contains(QChar::ReplacementCharacter))
        return QFile::encodeName(path).toStdString();

    std::string resolved;
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            resolved += '/';
        const QString& part = parts[i];
        if (!part.contains(QChar::ReplacementCharacter)) {
            resolved += QFile::encodeName(part).toStdString();
            continue;
        }
        const std::optional<std::string> entry = find_entry(resolved, part);
        if (!entry)
            return std::nullopt;
        resolved += *entry;
    }
    return resolved;
}

QString path_of_local_file_name(std::string_view name)
{
    QString path;
    std::size_t start = 0; // of the UTF-8 text since the last byte kept
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = character_length(name.substr(i));
        if (length > 0 && !name.substr(i).starts_with(REPLACEMENT_CHARACTER)) {
            i += length;
            continue;
        }
        path += utf8_decoded(name.substr(start, i - start));
        const std::size_t kept = std::max<std::size_t>(length, 1);
        for (const char byte : name.substr(i, kept))
            path += QChar(static_cast<char16_t>(KEPT_BYTE_BASE + static_cast<unsigned char>(byte)));
        i += kept;
        start = i;
    }
    return path + utf8_decoded(name.substr(start));
}

QString readable_path(const QString& path)
{
    // The exact bytes, decoded as Qt decodes any name: each byte that is no part of a character
    // as U+FFFD, and the kept bytes of U+FFFD itself as that one character.
    return has_kept_byte(path) ? QString::fromStdString(exact_bytes(path)) : path;
}

std::optional<std::string> local_file_of_url(const QUrl& url)
{
    // Qt calls any file:// URL local and makes "//host/path" of one with a host.
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == u"localhost"))
        return std::nullopt;
    const QByteArray name
        = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!name.startsWith('/') || name.contains('\0'))
        return std::nullopt;
    return name.toStdString();
}

QString why_unreadable(const QString& path)
{
    const std::optional<std::string> name = local_file_name(path);
    if (!name)
        return c_library_reason(ENOENT);
    struct stat status { };
    if (::stat(name->c_str(), &status) != 0)
        return c_library_reason(errno);
    if (S_ISDIR(status.st_mode))
        return c_library_reason(EISDIR);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("Not a regular file");
    // Not blocking: the file may have been replaced by a pipe since.
    const int file = ::open(name->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return c_library_reason(errno);
    ::close(file);
    return {};
}

QString printable_path(const QString& path)
{
    QString text;
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            text += c;
    }
    return text;
}
