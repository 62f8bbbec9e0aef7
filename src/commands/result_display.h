// SPDX-License-Identifier: MIT
#pragma once

class QString;

// The two places where commands show their results: the result box and the info line.
class ResultDisplay {
public:
    virtual ~ResultDisplay() = default;
    // Replaces the whole content of the result box, shown from its first line.
    virtual void set_result_text(const QString& text) = 0;
    // Replaces the info line; the empty text blanks it.
    virtual void set_info_line(const QString& text) = 0;
};
