// SPDX-License-Identifier: MIT
#include "rules/descriptions.h"

#include "rules/expected_digest.h"

#include <QStringList>

#include <algorithm>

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

namespace {

// `reason`, a sentence of its own ("Permission denied"), as a clause within a line. A first word
// with capitals inside it ("OpenSSL") keeps them.
QString as_clause(QString reason)
{
    const QString first_word = reason.section(u' ', 0, 0);
    if (!first_word.isEmpty() && first_word.mid(1) == first_word.mid(1).toLower())
        reason[0] = reason[0].toLower();
    return reason;
}

// "<before><name>: <reason>", the name of the file at `path` cut so that the reason still fits.
QString failure_line(const QString& before, const QString& path, const QString& reason)
{
    QString name = path.section(u'/', -1);
    name.remove(u'\n');
    const QString after = QStringLiteral(": ") + as_clause(reason);
    constexpr qsizetype SHORTEST_NAME = 8; // however long the reason
    const qsizetype room = std::max(INFO_LINE_LIMIT - before.size() - after.size(), SHORTEST_NAME);
    return before + shorten_text(name, room) + after;
}

} // namespace

QString unreadable_file_message(const QString& path, const QString& reason)
{
    return failure_line(QStringLiteral("Cannot read "), path, reason);
}

QString digest_failure_message(const QString& path, const QString& reason)
{
    if (path.isEmpty())
        return QStringLiteral("Cannot digest the text: ") + as_clause(reason);
    return failure_line(QStringLiteral("Cannot digest "), path, reason);
}

QString no_such_algorithm_sentence(const QString& message, const QString& name)
{
    return message + QStringLiteral(". No algorithm is named \"") + name
        + QStringLiteral("\"; choose one from the list");
}

QString spoken_digest(const QString& digest)
{
    constexpr qsizetype GROUP = 4;
    QStringList groups;
    for (qsizetype start = 0; start < digest.size(); start += GROUP) {
        QStringList characters;
        for (const QChar character : digest.mid(start, GROUP))
            characters << character;
        groups << characters.join(QStringLiteral(", ")) + u'.';
    }
    return groups.join(u' ');
}

namespace {

QStringList names(const std::vector<std::string_view>& algorithms)
{
    QStringList all;
    for (const std::string_view name : algorithms)
        all << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return all;
}

// "sha1", "sha224 or sha3_224", "blake2b, sha3_512 or sha512".
QString spoken(QStringList names)
{
    const QString last = names.isEmpty() ? QString() : names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

QString verdict_notice(const Verdict& verdict)
{
    switch (verdict.expectation) {
    case Expectation::match:
        return QStringLiteral("\u2714 Matches the clipboard");
    case Expectation::mismatch:
        return QStringLiteral("\u2718 Differs from the clipboard");
    case Expectation::other_algorithm:
        return QStringLiteral("\u26A0 Clipboard: ") + names(verdict.algorithms).join(u'/');
    case Expectation::none:
        break;
    }
    return {};
}

QStringList verdict_notices(const Verdict& verdict)
{
    QStringList notices { verdict_notice(verdict) };
    if (verdict.expectation == Expectation::other_algorithm && verdict.algorithms.size() > 1) {
        const QString count = QString::number(verdict.algorithms.size());
        notices << QStringLiteral("\u26A0 ") + names(verdict.algorithms).join(u'/')
                << QStringLiteral("\u26A0 Clipboard: ") + count
                + QStringLiteral(" other algorithms")
                << QStringLiteral("\u26A0 ") + count + QStringLiteral(" other algorithms");
    }
    return notices;
}

QString verdict_sentence(const Verdict& verdict)
{
    switch (verdict.expectation) {
    case Expectation::match:
        return QStringLiteral("The digest matches the one on the clipboard");
    case Expectation::mismatch:
        return QStringLiteral("The digest differs from the one on the clipboard");
    case Expectation::other_algorithm:
        return QStringLiteral("The clipboard holds a digest of ")
            + spoken(names(verdict.algorithms)) + QStringLiteral(", another algorithm");
    case Expectation::none:
        break;
    }
    return {};
}
