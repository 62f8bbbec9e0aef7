// SPDX-License-Identifier: MIT
#include "commands/local_path.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Deleter for the directory handle, so every return of find_entry closes the listing it opened.
struct DirectoryClose {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

bool exists(const std::string& name)
{
    struct stat status { };
    return ::lstat(name.c_str(), &status) == 0;
}

// The entry of `folder` whose decoded name is `decoded`, preferring an exact match.
std::string find_entry(const std::string& folder, const QString& decoded)
{
    // The plain encoding is tried first, as most names exist under it and that spares a listing.
    // `folder` is empty or ends in '/', so joining them forms the path.
    const std::string encoded = QFile::encodeName(decoded).toStdString();
    if (exists(folder + encoded))
        return encoded;
    // An empty folder means the part opens a relative path, so the current folder is listed.
    const std::unique_ptr<DIR, DirectoryClose> directory(
        ::opendir(folder.empty() ? "." : folder.c_str()));
    // When the folder cannot be listed, or no entry matches, the encoded guess is returned, and
    // opening it later tells why it fails.
    if (!directory)
        return encoded;
    // The first entry in readdir's order whose decoded name matches is taken.
    while (const dirent* entry = ::readdir(directory.get())) {
        if (QFile::decodeName(entry->d_name) == decoded)
            return entry->d_name;
    }
    return encoded;
}

} // namespace

std::string local_file_name(const QString& path)
{
    // A name without U+FFFD was decoded without loss, so encoding it gives back its bytes.
    if (!path.contains(QChar::ReplacementCharacter))
        return QFile::encodeName(path).toStdString();

    std::string resolved;
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            resolved += '/';
        const QString& part = parts[i];
        resolved += part.contains(QChar::ReplacementCharacter)
            ? find_entry(resolved, part)
            : QFile::encodeName(part).toStdString();
    }
    return resolved;
}
