// SPDX-License-Identifier: MIT
#include "commands/hash_commands.h"

#include "commands/digest_in_progress.h"
#include "commands/result_display.h"
#include "digest/algorithms.h"
#include "digest/digest.h"
#include "rules/descriptions.h"
#include "rules/local_path.h"
#include "rules/read_progress.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

namespace {

QString translated(const char* text) { return QCoreApplication::translate("HashCommands", text); }

// Why a digest failed, in the English sentence that the info line's rules translate: the C
// library's message in the C locale, whatever language the user's locale gives it.
QString english_reason(const std::error_code& error)
{
    if (error.category() != std::system_category())
        return QString::fromStdString(error.message());
    return c_library_reason(error.value());
}

// Why a file was not digested: on the info line, which a screen reader speaks, from the English
// sentence `why` in the user's language, and as one line on the standard error stream, where
// `reason` is as the C library words it for the locale. The result box keeps the last result.
void report_not_digested(ResultDisplay& display, const QString& path, const std::string& reason,
    const QString& why, bool library_failed)
{
    std::fprintf(stderr, "kivo: cannot digest '%s': %s\n",
        qUtf8Printable(printable_path(readable_path(path))), reason.c_str());
    const QString name = readable_path(path);
    display.set_info_line(
        library_failed ? digest_failure_message(name, why) : unreadable_file_message(name, why));
}

// The size of the file, for its progress; none for a device, whose size the file system does not
// give, or when the file cannot be looked at (the digest then says why).
std::optional<std::uint64_t> size_of(const std::string& filename)
{
    struct stat status { };
    if (::stat(filename.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

} // namespace

void hashbuttonpressed(ResultDisplay& display, const QString& a, const QString& b)
{
    const Algorithm* algorithm = find_algorithm(b.toStdString());
    if (!algorithm) {
        display.set_result_text(translated(NO_SUCH_ALGORITHM));
        display.spoken_as(no_such_algorithm_sentence(translated(NO_SUCH_ALGORITHM), b));
        return;
    }
    const DigestResult result = hash_it(a.toStdString(), *algorithm);
    if (!result) {
        std::fprintf(stderr, "kivo: cannot digest the text: %s\n", result.error.message().c_str());
        display.set_info_line(digest_failure_message(QString(), english_reason(result.error)));
        return;
    }
    display.set_result_text(QString::fromStdString(result.digest));
    display.set_info_line(input_description(b, a));
    display.digest_shown(b, QString::fromStdString(result.digest), QString());
}

// Copies, as Qt shares them without copying the text: the caller's own may change while events go
// through during the read.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void hashfile(ResultDisplay& display, QString type_of_hash_wanted, QString stringtohash)
{
    const Algorithm* algorithm = find_algorithm(type_of_hash_wanted.toStdString());
    if (!algorithm) {
        display.set_result_text(translated(NO_SUCH_ALGORITHM));
        display.spoken_as(
            no_such_algorithm_sentence(translated(NO_SUCH_ALGORITHM), type_of_hash_wanted));
        return;
    }
    if (stringtohash.isEmpty()) {
        display.set_info_line(translated(NO_FILE_SELECTED));
        return;
    }
    const std::optional<std::string> filename = local_file_name(stringtohash);
    if (!filename) {
        const char* reason = QT_TRANSLATE_NOOP("Reasons", "The name matches more than one file");
        report_not_digested(display, stringtohash, reason, QString::fromLatin1(reason), false);
        return;
    }
    const QString name = readable_path(stringtohash);
    const DigestResult result = [&] {
        DigestInProgress in_progress(display, type_of_hash_wanted, name, size_of(*filename));
        return hash_file_chunks(
            *filename, *algorithm,
            [&](std::uint64_t bytes_read) { in_progress.after_read(bytes_read); },
            in_progress.stop_token());
    }();
    if (result.error == DigestError::stopped) {
        display.set_info_line(stopped_message(type_of_hash_wanted, name));
        return;
    }
    if (!result) {
        report_not_digested(display, stringtohash, result.error.message(),
            english_reason(result.error),
            result.error == DigestError::digest_unavailable
                || result.error == DigestError::digest_failed);
        return;
    }
    display.set_result_text(QString::fromStdString(result.digest));
    display.set_info_line(file_description(type_of_hash_wanted, name));
    display.digest_shown(type_of_hash_wanted, QString::fromStdString(result.digest), stringtohash);
}
