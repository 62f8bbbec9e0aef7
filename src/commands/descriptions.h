// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The rules for what the window says about a result. Texts are UTF-8; every length counts
// Unicode code points, never bytes.

inline constexpr std::size_t INFO_LINE_LIMIT = 60;
inline constexpr std::size_t PATH_LINE_LIMIT = 38;

// `text` cut to its first `limit` code points followed by "...", when it is longer than that.
std::string shorten_text(std::string_view text, std::size_t limit);

// The info line after digesting typed text: "<algorithm> hash for input '<input>'", cut at 60
// code points, then with every line feed removed.
std::string input_description(std::string_view algorithm, std::string_view input);

// The info line after digesting a file: "<algorithm> hash for file <path>", shortened likewise.
std::string file_description(std::string_view algorithm, std::string_view path);
