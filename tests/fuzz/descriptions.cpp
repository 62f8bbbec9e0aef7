// SPDX-License-Identifier: MIT
// The description rules on any valid UTF-8: a text longer than the limit is cut after exactly
// that many code points and gets "...", any other comes back whole; the info line is its
// description cut at 60 code points, with no line feed left.
#include "commands/descriptions.h"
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

// The code points of `utf8`, decoded by Qt, a byte order mark included; none when it is not
// well-formed UTF-8.
std::optional<QList<uint>> code_points(const std::string& utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(QByteArray::fromStdString(utf8));
    if (decoder.hasError())
        return std::nullopt;
    return text.toUcs4();
}

std::string utf8(const QList<uint>& code_points)
{
    QString text;
    for (const uint code_point : code_points)
        text += QChar::fromUcs4(code_point);
    return text.toStdString();
}

// What shorten_text() must give: `text` itself, or its first `limit` code points and "...".
std::string shortened(const std::string& text, std::size_t limit)
{
    const QList<uint> all = *code_points(text);
    if (static_cast<std::size_t>(all.size()) <= limit)
        return text;
    return utf8(all.first(static_cast<qsizetype>(limit))) + "...";
}

void expect_info_line(const std::string& line, const std::string& description)
{
    std::string expected = shortened(description, INFO_LINE_LIMIT);
    std::erase(expected, '\n');
    expect(line == expected, "the info line is the description cut at 60, without line feeds");
    expect(line.find('\n') == std::string::npos, "the info line holds no line feed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto limit = input.ConsumeIntegralInRange<std::size_t>(0, 80);
    const std::string_view algorithm
        = algos_available()[input.ConsumeIntegralInRange<std::size_t>(0, ALGORITHMS.size() - 1)];
    const std::string text = input.ConsumeRemainingBytesAsString();
    if (!code_points(text))
        return -1; // every text here comes from Qt, which encodes only well-formed UTF-8

    expect(shorten_text(text, limit) == shortened(text, limit),
        "shorten_text() keeps the first `limit` code points and adds \"...\" when it cuts");
    expect_info_line(input_description(algorithm, text),
        std::string(algorithm) + " hash for input '" + text + "'");
    expect_info_line(
        file_description(algorithm, text), std::string(algorithm) + " hash for file " + text);
    return 0;
}
