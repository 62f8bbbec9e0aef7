// SPDX-License-Identifier: MIT
#include "rules/read_progress.h"

#include "rules/descriptions.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Names cut shorter than this say too little, however long the rest of the line.
constexpr qsizetype SHORTEST_NAME = 8;

struct Unit {
    double size;
    const char* name;
};

// The largest unit that `bytes` fills at least once.
Unit unit_of(double bytes)
{
    constexpr Unit UNITS[] { { 1e12, "TB" }, { 1e9, "GB" }, { 1e6, "MB" }, { 1e3, "kB" } };
    for (const Unit& unit : UNITS)
        if (bytes >= unit.size)
            return unit;
    return { 1, "B" };
}

// `bytes` in `unit`, with one decimal but for whole bytes.
QString in_unit(double bytes, const Unit& unit)
{
    return unit.size == 1 ? QString::number(bytes, 'f', 0)
                          : QString::number(bytes / unit.size, 'f', 1);
}

QString size_text(double bytes)
{
    const Unit unit = unit_of(bytes);
    return in_unit(bytes, unit) + u' ' + QLatin1String(unit.name);
}

// Whole units from 10 up, where a decimal would only flicker.
QString speed_text(double bytes_per_second)
{
    const Unit unit = unit_of(bytes_per_second);
    const double value = bytes_per_second / unit.size;
    return QString::number(value, 'f', value >= 10 || unit.size == 1 ? 0 : 1) + u' '
        + QLatin1String(unit.name) + QStringLiteral("/s");
}

// Seconds up to 99, minutes up to 99, then hours and minutes; rounded up, so that the time
// left never reads 0 before the end.
QString time_left_text(double seconds)
{
    const auto whole = static_cast<long long>(std::ceil(seconds));
    if (whole < 100)
        return QStringLiteral("%1 s left").arg(whole);
    const long long minutes = (whole + 59) / 60;
    if (minutes < 100)
        return QStringLiteral("%1 min left").arg(minutes);
    return QStringLiteral("%1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

// "<before><name><after>", the name of the file at `path` cut so that the line fits `limit`.
QString with_name(const QString& before, const QString& path, const QString& after, qsizetype limit)
{
    QString name = path.section(u'/', -1);
    name.remove(u'\n');
    const qsizetype room = std::max(limit - before.size() - after.size(), SHORTEST_NAME);
    return before + shorten_text(name, room) + after;
}

} // namespace

std::optional<int> percent_read(const ReadProgress& progress)
{
    if (!progress.total || *progress.total == 0 || progress.bytes_read > *progress.total)
        return std::nullopt;
    return static_cast<int>(progress.bytes_read * 100 / *progress.total);
}

QString progress_line(const QString& algorithm, const QString& path, const ReadProgress& progress)
{
    const auto read = static_cast<double>(progress.bytes_read);
    QStringList figures;
    const std::optional<int> percent = percent_read(progress);
    if (percent) {
        const auto total = static_cast<double>(*progress.total);
        const Unit unit = unit_of(total);
        figures << QStringLiteral("%1 %").arg(*percent)
                << in_unit(read, unit) + QStringLiteral(" of ") + size_text(total);
    } else {
        figures << size_text(read);
    }
    if (progress.seconds > 0 && progress.bytes_read > 0) {
        const double speed = read / progress.seconds;
        figures << speed_text(speed);
        if (percent)
            figures << time_left_text((static_cast<double>(*progress.total) - read) / speed);
    }
    return with_name(algorithm + QStringLiteral(" of "), path,
        QStringLiteral(": ") + figures.join(QStringLiteral(" \u00b7 ")), PROGRESS_LINE_LIMIT);
}

QString stopped_message(const QString& algorithm, const QString& path)
{
    return with_name(algorithm + QStringLiteral(" digest of "), path, QStringLiteral(" stopped"),
        INFO_LINE_LIMIT);
}
