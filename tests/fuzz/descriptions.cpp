// SPDX-License-Identifier: MIT
// The description rules on any valid UTF-8: a text longer than the limit is cut after exactly
// that many code points and gets "...", any other comes back whole; the info line is its
// description cut at 60 code points, with no line feed left.
#include "rules/descriptions.h"
#include "digest/algorithms.h"
#include "expect.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// `utf8` decoded by Qt, a byte order mark included; none when it is not well-formed UTF-8.
std::optional<QString> decoded(const std::string& utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(QByteArray::fromStdString(utf8));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString text_of(const QList<uint>& code_points)
{
    QString text;
    for (const uint code_point : code_points)
        text += QChar::fromUcs4(code_point);
    return text;
}

// What shorten_text() must give: `text` itself, or its first `limit` code points and "...".
QString shortened(const QString& text, qsizetype limit)
{
    const QList<uint> all = text.toUcs4();
    if (all.size() <= limit)
        return text;
    return text_of(all.first(limit)) + QStringLiteral("...");
}

void expect_info_line(const QString& line, const QString& description)
{
    QString expected = shortened(description, INFO_LINE_LIMIT);
    expected.remove(u'\n');
    expect(line == expected, "the info line is the description cut at 60, without line feeds");
    expect(!line.contains(u'\n'), "the info line holds no line feed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto limit = input.ConsumeIntegralInRange<qsizetype>(0, 80);
    const std::string_view name
        = algos_available()[input.ConsumeIntegralInRange<std::size_t>(0, ALGORITHMS.size() - 1)];
    const QString algorithm = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    const std::optional<QString> text = decoded(input.ConsumeRemainingBytesAsString());
    if (!text)
        return -1; // every text here comes from Qt, which encodes only well-formed UTF-8

    expect(shorten_text(*text, limit) == shortened(*text, limit),
        "shorten_text() keeps the first `limit` code points and adds \"...\" when it cuts");
    expect_info_line(input_description(algorithm, *text),
        algorithm + QStringLiteral(" hash for input '") + *text + u'\'');
    expect_info_line(
        file_description(algorithm, *text), algorithm + QStringLiteral(" hash for file ") + *text);
    return 0;
}
