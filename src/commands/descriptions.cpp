// SPDX-License-Identifier: MIT
#include "commands/descriptions.h"

namespace {

// The cut comes first, so line feeds within the first 60 code points count towards the limit.
QString info_line(const QString& text)
{
    QString line = shorten_text(text, INFO_LINE_LIMIT);
    line.remove(u'\n');
    return line;
}

} // namespace

QString shorten_text(const QString& text, qsizetype limit)
{
    qsizetype code_points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The second half of a surrogate pair belongs to the code point its first half began.
        if (i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            continue;
        if (code_points == limit)
            return text.left(i) + QStringLiteral("...");
        ++code_points;
    }
    return text;
}

QString input_description(const QString& algorithm, const QString& input)
{
    return info_line(algorithm + QStringLiteral(" hash for input '") + input + u'\'');
}

QString file_description(const QString& algorithm, const QString& path)
{
    return info_line(algorithm + QStringLiteral(" hash for file ") + path);
}
