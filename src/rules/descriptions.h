// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

struct Verdict;

// The rules for what the window says about a result. Every length counts Unicode code points,
// never UTF-16 units or bytes.

inline constexpr qsizetype INFO_LINE_LIMIT = 60;
inline constexpr qsizetype PATH_LINE_LIMIT = 38;

// `text` cut to its first `limit` code points followed by "...", when it is longer than that.
QString shorten_text(const QString& text, qsizetype limit);

// `line` made with the name of the file at `path`, without its folder or line feeds, cut so
// that the whole line fits within `limit` code points; cut to 8 at the least, however long the
// rest of the line.
QString line_with_file_name(
    const std::function<QString(const QString& name)>& line, const QString& path, qsizetype limit);

// The info line after digesting typed text: "<algorithm> hash for input '<input>'", cut at 60
// code points, then with every line feed removed.
QString input_description(const QString& algorithm, const QString& input);

// The info line after digesting a file: "<algorithm> hash for file <path>", shortened likewise.
QString file_description(const QString& algorithm, const QString& path);

// The C library's reason for the error number `error` in the C locale's English ("Permission
// denied"), whatever the user's locale: the sentence the info line's messages translate.
QString c_library_reason(int error);

// The info line when a file cannot be read: "Cannot read <name>: <reason>", the file's name
// without its folder and the reason as a clause, "permission denied". A long name is cut so that
// the reason still fits within the info line's 60 code points.
QString unreadable_file_message(const QString& path, const QString& reason);

// The info line when the digest library fails: "Cannot digest <name>: <reason>" for the file at
// `path`, cut likewise, or "Cannot digest the text: <reason>" when `path` is empty.
QString digest_failure_message(const QString& path, const QString& reason);

// What a screen reader hears for "There is no spoon": the message, then why, about `name`.
QString no_such_algorithm_sentence(const QString& message, const QString& name);

// A digest as a screen reader speaks it: in groups of four characters, each one on its own, as
// in "b, a, 7, 8. 1, 6, b, f." A lone "a" among spaces would be spoken as the article.
QString spoken_digest(const QString& digest);

// The clipboard's verdict on the digest shown, as the window shows it: a glyph and words, told
// apart without colour. "✔ Matches the clipboard", "✘ Differs from the clipboard", or
// "⚠ Clipboard: sha1" (and "blake2b/sha3_512/sha512" where the length alone tells).
QString verdict_notice(const Verdict& verdict);

// The verdict's notice and, for another algorithm's, shorter forms of it, from the longest to the
// shortest: "⚠ Clipboard: a/b/c", "⚠ a/b/c", "⚠ Clipboard: 3 other algorithms",
// "⚠ 3 other algorithms". The window shows the first that fits at its font.
QStringList verdict_notices(const Verdict& verdict);

// The same as a sentence for a screen reader, without the glyph.
QString verdict_sentence(const Verdict& verdict);
