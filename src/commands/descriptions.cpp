// SPDX-License-Identifier: MIT
#include "commands/descriptions.h"

#include <algorithm>

namespace {

bool is_continuation_byte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The cut comes first, so line feeds within the first 60 code points count towards the limit.
std::string info_line(const std::string& text)
{
    std::string line = shorten_text(text, INFO_LINE_LIMIT);
    std::erase(line, '\n');
    return line;
}

} // namespace

std::string shorten_text(std::string_view text, std::size_t limit)
{
    std::size_t code_points = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_continuation_byte(text[i]))
            continue;
        if (code_points == limit)
            return std::string(text.substr(0, i)) + "...";
        ++code_points;
    }
    return std::string(text);
}

std::string input_description(std::string_view algorithm, std::string_view input)
{
    return info_line(std::string(algorithm) + " hash for input '" + std::string(input) + "'");
}

std::string file_description(std::string_view algorithm, std::string_view path)
{
    return info_line(std::string(algorithm) + " hash for file " + std::string(path));
}
