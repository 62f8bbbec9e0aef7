// SPDX-License-Identifier: MIT
#include "rules/command_line.h"

#include "rules/algorithm_names.h"
#include "rules/local_path.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

#include <array>

namespace {

// The options, as the parser takes them and --help lists them.
struct Option {
    const char* short_name; // empty when there is none
    const char* long_name;
    const char* value; // the value's name in the help; empty for a flag
    const char* help;
};

constexpr Option ALGORITHM { "a", "algorithm", "NAME",
    //: In --help, after "-a, --algorithm=NAME"; the algorithms' names follow it.
    QT_TRANSLATE_NOOP("CommandLine", "digest FILE with NAME, sha256 unless given:") };
constexpr Option HELP { "h", "help", "",
    QT_TRANSLATE_NOOP("CommandLine", "show this help and exit") };
constexpr Option VERSION { "", "version", "",
    QT_TRANSLATE_NOOP("CommandLine", "show the version and exit") };

constexpr std::array<Option, 3> OPTIONS { ALGORITHM, HELP, VERSION };

// The help's columns: options from 2, their words from 24, to 79 at most, so that no line
// reaches the last column of an 80-column terminal, where some wrap it.
constexpr qsizetype HELP_INDENT = 24;
constexpr qsizetype HELP_WIDTH = 79;

QCommandLineOption parser_option(const Option& option)
{
    QStringList names;
    if (*option.short_name != '\0')
        names << QString::fromLatin1(option.short_name);
    names << QString::fromLatin1(option.long_name);
    QCommandLineOption parsed(names, QString::fromLatin1(option.help));
    if (*option.value != '\0')
        parsed.setValueName(QString::fromLatin1(option.value));
    return parsed;
}

// "  -a, --algorithm=NAME  ", padded to HELP_INDENT.
QString option_column(const Option& option)
{
    QString column = *option.short_name != '\0'
        ? QStringLiteral("  -%1, ").arg(QString::fromLatin1(option.short_name))
        : QStringLiteral("      ");
    column += QStringLiteral("--") + QString::fromLatin1(option.long_name);
    if (*option.value != '\0')
        column += u'=' + QString::fromLatin1(option.value);
    column += QStringLiteral("  ");
    return column.leftJustified(HELP_INDENT, u' ');
}

// `words` filled into lines from HELP_INDENT to HELP_WIDTH, the first after `first`.
QString filled(const QString& first, const QStringList& words)
{
    QString text = first;
    qsizetype column = first.size();
    for (const QString& word : words) {
        if (column > HELP_INDENT && column + 1 + word.size() > HELP_WIDTH) {
            text += u'\n' + QString(HELP_INDENT, u' ');
            column = HELP_INDENT;
        }
        if (column > HELP_INDENT) {
            text += u' ';
            ++column;
        }
        text += word;
        column += word.size();
    }
    return text + u'\n';
}

// "blake2b, blake2s, ..., sha512", as the drop-down box lists them.
QString algorithm_list()
{
    QStringList names;
    for (const std::string_view name : algos_available())
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return names.join(QStringLiteral(", "));
}

// What the parser says of an option it does not know, as GNU's getopt words it.
QString unknown_option_error(const QString& name)
{
    const QString shown = printable_path(readable_path(name));
    return name.size() == 1
        ? QCoreApplication::translate("CommandLine", "invalid option -- '%1'").arg(shown)
        : QCoreApplication::translate("CommandLine", "unrecognized option '--%1'").arg(shown);
}

// Qt's sentence ("Missing value after '-a'.") worded as GNU's messages are: lower case, no stop.
QString gnu_worded(QString sentence)
{
    if (sentence.endsWith(u'.'))
        sentence.chop(1);
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toLower();
    return sentence;
}

} // namespace

CommandLine parse_command_line(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    for (const Option& option : OPTIONS)
        parser.addOption(parser_option(option));

    CommandLine line;
    // The parser skips the first argument, the program's name.
    if (!parser.parse(QStringList { QStringLiteral("kivo") } + arguments)) {
        line.request = CommandLine::Request::usage_error;
        const QStringList unknown = parser.unknownOptionNames();
        line.error = unknown.isEmpty() ? gnu_worded(parser.errorText())
                                       : unknown_option_error(unknown.front());
        return line;
    }
    if (parser.isSet(QString::fromLatin1(HELP.long_name))) {
        line.request = CommandLine::Request::help;
        return line;
    }
    if (parser.isSet(QString::fromLatin1(VERSION.long_name))) {
        line.request = CommandLine::Request::version;
        return line;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        line.request = CommandLine::Request::usage_error;
        // As GNU's tools word it.
        line.error = QCoreApplication::translate("CommandLine", "extra operand '%1'")
                         .arg(printable_path(readable_path(files[1])));
        return line;
    }
    if (!files.isEmpty())
        line.file = files.front();
    const QString algorithm = parser.value(QString::fromLatin1(ALGORITHM.long_name));
    if (parser.isSet(QString::fromLatin1(ALGORITHM.long_name))) {
        const std::optional<const Algorithm*> named
            = clipboard_text::named_algorithm(algorithm.toStdString());
        if (!named || !*named) {
            line.request = CommandLine::Request::usage_error;
            line.error = QCoreApplication::translate(
                "CommandLine", "no algorithm is named '%1'; the names are: %2")
                             .arg(printable_path(readable_path(algorithm)), algorithm_list());
            return line;
        }
        line.algorithm = *named;
    }
    return line;
}

QString usage_line()
{
    return QCoreApplication::translate("CommandLine", "Usage: kivo [OPTION]... [FILE]");
}

QString help_text()
{
    QString text = usage_line() + u'\n';
    //: In --help: lines of 79 characters at most, as a terminal of 80 columns shows them.
    text += QCoreApplication::translate("CommandLine",
        "Open the window that digests typed text or a chosen file. Given FILE, a path or\n"
        "a file: URI, choose it and show its digest with the chosen algorithm at once;\n"
        "the window then compares it with the digest on the clipboard.\n\n");
    for (const Option& option : OPTIONS) {
        QStringList words = QCoreApplication::translate("CommandLine", option.help).split(u' ');
        if (option.long_name == ALGORITHM.long_name)
            words += algorithm_list().split(u' ');
        text += filled(option_column(option), words);
    }
    return text;
}

std::optional<QString> path_of_argument(const QString& argument, const QString& folder)
{
    if (argument.isEmpty())
        return std::nullopt;
    // "scheme:" then "//", as in every URI a desktop hands over for a file, or "file:" alone.
    static const QRegularExpression uri(QStringLiteral("^([a-z][a-z0-9+.-]*:)//|^file:"),
        QRegularExpression::CaseInsensitiveOption);
    QString path = argument;
    if (uri.match(argument).hasMatch()) {
        const std::optional<std::string> name
            = local_file_of_url(QUrl::fromEncoded(argument.toUtf8()));
        if (!name)
            return std::nullopt;
        path = path_of_local_file_name(*name);
    } else if (!argument.startsWith(u'/')) {
        if (folder.isEmpty())
            return std::nullopt;
        path = folder + u'/' + argument;
    }
    QStringList steps = path.split(u'/');
    steps.removeIf([](const QString& step) { return step.isEmpty() || step == u"."; });
    return u'/' + steps.join(u'/');
}
