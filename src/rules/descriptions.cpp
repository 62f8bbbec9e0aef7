// SPDX-License-Identifier: MIT
#include "rules/descriptions.h"

#include "rules/expected_digest.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <locale.h>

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

// One arg() for both: an input or a path with "%1" or "%2" in it stays as it is.
QString input_description(const QString& algorithm, const QString& input)
{
    return info_line(QCoreApplication::translate("Descriptions", "%1 hash for input '%2'")
                         .arg(algorithm, input));
}

QString file_description(const QString& algorithm, const QString& path)
{
    return info_line(
        QCoreApplication::translate("Descriptions", "%1 hash for file %2").arg(algorithm, path));
}

namespace {

// The reasons that the info line gives in the user's language: the C library's messages in its C
// locale for the failures of opening and reading a file, and the digest engine's own. Only
// lupdate reads this list; translators word each as a clause within a line.
[[maybe_unused]] constexpr const char* REASONS[] = {
    //: Each reason is a clause after "Cannot read <file>:", in the case the language gives it.
    QT_TRANSLATE_NOOP("Reasons", "No such file or directory"),
    QT_TRANSLATE_NOOP("Reasons", "Permission denied"),
    QT_TRANSLATE_NOOP("Reasons", "Is a directory"),
    QT_TRANSLATE_NOOP("Reasons", "Not a directory"),
    QT_TRANSLATE_NOOP("Reasons", "Input/output error"),
    QT_TRANSLATE_NOOP("Reasons", "Too many levels of symbolic links"),
    QT_TRANSLATE_NOOP("Reasons", "File name too long"),
    QT_TRANSLATE_NOOP("Reasons", "Operation not permitted"),
    QT_TRANSLATE_NOOP("Reasons", "No such device or address"),
    QT_TRANSLATE_NOOP("Reasons", "No such device"),
    QT_TRANSLATE_NOOP("Reasons", "Too many open files"),
    QT_TRANSLATE_NOOP("Reasons", "Cannot allocate memory"),
    QT_TRANSLATE_NOOP("Reasons", "Stale file handle"),
    QT_TRANSLATE_NOOP("Reasons", "Not a regular file"),
    QT_TRANSLATE_NOOP("Reasons", "Not a local file"),
    QT_TRANSLATE_NOOP("Reasons", "The file changed while it was read"),
    QT_TRANSLATE_NOOP("Reasons", "OpenSSL cannot provide this digest"),
    QT_TRANSLATE_NOOP("Reasons", "OpenSSL failed while computing the digest"),
};

// `reason`, a sentence of its own ("Permission denied"), as a clause within a line: as the
// catalogue words it, else with a small first letter. A first word with capitals inside it
// ("OpenSSL") keeps them.
QString as_clause(QString reason)
{
    QString translation = QCoreApplication::translate("Reasons", reason.toUtf8().constData());
    if (translation != reason)
        return translation;
    const QString first_word = reason.section(u' ', 0, 0);
    if (!first_word.isEmpty() && first_word.mid(1) == first_word.mid(1).toLower())
        reason[0] = reason[0].toLower();
    return reason;
}

// `line`, "Cannot read %1: %2", with the name of the file at `path` for %1, cut so that the
// reason, %2, still fits.
QString failure_line(const QString& line, const QString& path, const QString& reason)
{
    const QString clause = as_clause(reason);
    return line_with_file_name(
        [&](const QString& name) { return line.arg(name, clause); }, path, INFO_LINE_LIMIT);
}

} // namespace

QString line_with_file_name(
    const std::function<QString(const QString& name)>& line, const QString& path, qsizetype limit)
{
    QString name = path.section(u'/', -1);
    name.remove(u'\n');
    constexpr qsizetype SHORTEST_NAME = 8;
    const qsizetype room = std::max(limit - line(QString()).size(), SHORTEST_NAME);
    return line(shorten_text(name, room));
}

QString c_library_reason(int error)
{
    static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", locale_t {});
    return QString::fromUtf8(::strerror_l(error, c_locale));
}

QString unreadable_file_message(const QString& path, const QString& reason)
{
    return failure_line(
        QCoreApplication::translate("Descriptions", "Cannot read %1: %2"), path, reason);
}

QString digest_failure_message(const QString& path, const QString& reason)
{
    if (path.isEmpty())
        return QCoreApplication::translate("Descriptions", "Cannot digest the text: %1")
            .arg(as_clause(reason));
    return failure_line(
        QCoreApplication::translate("Descriptions", "Cannot digest %1: %2"), path, reason);
}

QString no_such_algorithm_sentence(const QString& message, const QString& name)
{
    return message + QStringLiteral(". ")
        + QCoreApplication::translate(
            "Descriptions", "No algorithm is named \"%1\"; choose one from the list")
              .arg(name);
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
                           : QCoreApplication::translate("Descriptions", "%1 or %2")
                                 .arg(names.join(QStringLiteral(", ")), last);
}

} // namespace

// The marks stay outside the translated words, the same in every language.
QString verdict_notice(const Verdict& verdict)
{
    switch (verdict.expectation) {
    case Expectation::match:
        //: After a check mark, in 172 pixels: the digest shown is the clipboard's.
        return QStringLiteral("\u2714 ")
            + QCoreApplication::translate("Descriptions", "Matches the clipboard");
    case Expectation::mismatch:
        //: After a cross, in 172 pixels: the clipboard holds another digest of the algorithm.
        return QStringLiteral("\u2718 ")
            + QCoreApplication::translate("Descriptions", "Differs from the clipboard");
    case Expectation::other_algorithm:
        return QStringLiteral("\u26A0 ")
            + QCoreApplication::translate("Descriptions", "Clipboard: %1")
                  .arg(names(verdict.algorithms).join(u'/'));
    case Expectation::none:
        break;
    }
    return {};
}

QStringList verdict_notices(const Verdict& verdict)
{
    QStringList notices { verdict_notice(verdict) };
    if (verdict.expectation == Expectation::other_algorithm && verdict.algorithms.size() > 1) {
        const int count = static_cast<int>(verdict.algorithms.size());
        notices << QStringLiteral("\u26A0 ") + names(verdict.algorithms).join(u'/')
                << QStringLiteral("\u26A0 ")
                + QCoreApplication::translate(
                    "Descriptions", "Clipboard: %n other algorithms", nullptr, count)
                << QStringLiteral("\u26A0 ")
                + QCoreApplication::translate(
                    "Descriptions", "%n other algorithms", nullptr, count);
    }
    return notices;
}

QString verdict_sentence(const Verdict& verdict)
{
    switch (verdict.expectation) {
    case Expectation::match:
        return QCoreApplication::translate(
            "Descriptions", "The digest matches the one on the clipboard");
    case Expectation::mismatch:
        return QCoreApplication::translate(
            "Descriptions", "The digest differs from the one on the clipboard");
    case Expectation::other_algorithm:
        return QCoreApplication::translate(
            "Descriptions", "The clipboard holds a digest of %1, another algorithm")
            .arg(spoken(names(verdict.algorithms)));
    case Expectation::none:
        break;
    }
    return {};
}
