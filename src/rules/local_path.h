// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QString;
class QUrl;

// The exact bytes that name the file `path` on disk. A byte kept by path_of_local_file_name()
// is that byte again. Otherwise Qt has decoded the name as UTF-8 and turned bytes that are not
// UTF-8 into U+FFFD, so such a name is found again by listing its folder and matching each
// entry's decoded name. Nothing when more than one entry matches: "a\xff", "a\xfe" and
// "a\uFFFD" itself all decode to "a\uFFFD", and no text tells which one was meant.
std::optional<std::string> local_file_name(const QString& path);

// The path of the file named by the exact bytes `name`: decoded as UTF-8, with each byte that is
// not part of a UTF-8 character kept as the lone surrogate U+DC00 + byte, which no decoded text
// holds; so are the three bytes of U+FFFD itself. Two names that Qt would decode alike stay
// apart, and local_file_name() gives `name` back.
QString path_of_local_file_name(std::string_view name);

// `path` as the window shows it: its name decoded as Qt decodes names elsewhere, so each kept
// byte that is no part of a character shows as U+FFFD.
QString readable_path(const QString& path);

// The exact bytes of the local file that `url` names: a file: URL without a host or with
// "localhost", its path decoded from percent-encoding byte for byte. QUrl::toLocalFile() would
// decode it as UTF-8, turning bytes that are not UTF-8 into U+FFFD, and two such names into one.
// Nothing for another URL, or for a path that is not absolute or holds a NUL.
std::optional<std::string> local_file_of_url(const QUrl& url);

// Why the file at `path` cannot be digested, in the C library's words ("No such file or
// directory", "Permission denied", "Is a directory"), or "Not a regular file" for a device, a
// pipe or a socket, which a digest would wait on, or read without end. Empty when it can be.
QString why_unreadable(const QString& path);

// `path` for the standard error stream, each control character as \xNN: a name may hold a line
// feed, or a terminal's escape.
QString printable_path(const QString& path);
