// SPDX-License-Identifier: MIT
#pragma once

#include "digest/algorithms.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for, read as GNU programs read theirs: options and FILE in any
// order, "--" ending the options, "-a NAME", "-aNAME" and "--algorithm=NAME" alike.
struct CommandLine {
    enum class Request { window, help, version, usage_error };
    Request request = Request::window;
    std::optional<QString> file; // FILE exactly as given, a path or a file: URI
    const Algorithm* algorithm = nullptr; // the one that -a names; null for the default
    QString error; // with usage_error, what is wrong, as one line without the program's name
};

// Reads `arguments`, those after the program's name. An algorithm is named as the drop-down
// box names it, in any case, or as digest tools and checksum files spell it ("SHA-512",
// "sha3-256"). --help and --version win over every other request but an option that cannot be
// read.
CommandLine parse_command_line(const QStringList& arguments);

// "Usage: kivo [OPTION]... [FILE]"
QString usage_line();

// What --help prints: the usage line, what the program does, the options with every algorithm
// name, each line at most 80 columns.
QString help_text();

// The path that FILE names, in the form `fileloc` keeps: a file: URI taken as the local file it
// names, a relative path made absolute against `folder`, and "." and empty steps dropped ("..",
// which a link may lead out of, is kept). Nothing for the empty text, a relative path without a
// `folder`, or a URI ("scheme://...") of another scheme or of another host.
std::optional<QString> path_of_argument(const QString& argument, const QString& folder);
