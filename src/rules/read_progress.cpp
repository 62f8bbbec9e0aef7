// SPDX-License-Identifier: MIT
#include "rules/read_progress.h"

#include "rules/descriptions.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

struct Unit {
    double size;
    const char* name;
};

QString translated(const char* text) { return QCoreApplication::translate("ReadProgress", text); }

// The largest unit that `bytes` fills at least once.
Unit unit_of(double bytes)
{
    constexpr Unit UNITS[] { { 1e12, QT_TRANSLATE_NOOP("ReadProgress", "TB") },
        { 1e9, QT_TRANSLATE_NOOP("ReadProgress", "GB") },
        { 1e6, QT_TRANSLATE_NOOP("ReadProgress", "MB") },
        { 1e3, QT_TRANSLATE_NOOP("ReadProgress", "kB") } };
    for (const Unit& unit : UNITS)
        if (bytes >= unit.size)
            return unit;
    return { 1, QT_TRANSLATE_NOOP("ReadProgress", "B") };
}

// `value` with `decimals` decimals, in the user's locale ("3,0" in German); no unit holds a
// thousand, so no group separator is needed.
QString number(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// `bytes` in `unit`, with one decimal but for whole bytes.
QString in_unit(double bytes, const Unit& unit)
{
    return unit.size == 1 ? number(bytes, 0) : number(bytes / unit.size, 1);
}

QString size_text(double bytes)
{
    const Unit unit = unit_of(bytes);
    return in_unit(bytes, unit) + u' ' + translated(unit.name);
}

// Whole units from 10 up, where a decimal would only flicker.
QString speed_text(double bytes_per_second)
{
    const Unit unit = unit_of(bytes_per_second);
    const double value = bytes_per_second / unit.size;
    return QCoreApplication::translate("ReadProgress", "%1 %2/s")
        .arg(number(value, value >= 10 || unit.size == 1 ? 0 : 1), translated(unit.name));
}

// Seconds up to 99, minutes up to 99, then hours and minutes; rounded up, so that the time
// left never reads 0 before the end.
QString time_left_text(double seconds)
{
    const auto whole = static_cast<long long>(std::ceil(seconds));
    if (whole < 100)
        return QCoreApplication::translate("ReadProgress", "%1 s left").arg(whole);
    const long long minutes = (whole + 59) / 60;
    if (minutes < 100)
        return QCoreApplication::translate("ReadProgress", "%1 min left").arg(minutes);
    return QCoreApplication::translate("ReadProgress", "%1 h %2 min left")
        .arg(minutes / 60)
        .arg(minutes % 60);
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
        figures << QCoreApplication::translate("ReadProgress", "%1 %").arg(*percent)
                //: How much of the file has been read: "3.0 of 8.0 GB".
                << QCoreApplication::translate("ReadProgress", "%1 of %2")
                       .arg(in_unit(read, unit), size_text(total));
    } else {
        figures << size_text(read);
    }
    if (progress.seconds > 0 && progress.bytes_read > 0) {
        const double speed = read / progress.seconds;
        figures << speed_text(speed);
        if (percent)
            figures << time_left_text((static_cast<double>(*progress.total) - read) / speed);
    }
    //: While a file is digested: "sha3_512 of big.img: 37 % · 3.0 of 8.0 GB · 165 MB/s · 30 s
    //: left", %1 the algorithm, %2 the file's name, %3 the figures.
    const QString figure_text = figures.join(QStringLiteral(" \u00b7 "));
    return line_with_file_name(
        [&](const QString& name) {
            return QCoreApplication::translate("ReadProgress", "%1 of %2: %3")
                .arg(algorithm, name, figure_text);
        },
        path, PROGRESS_LINE_LIMIT);
}

QString stopped_message(const QString& algorithm, const QString& path)
{
    //: %1 the algorithm, %2 the file's name.
    return line_with_file_name(
        [&](const QString& name) {
            return QCoreApplication::translate("ReadProgress", "%1 digest of %2 stopped")
                .arg(algorithm, name);
        },
        path, INFO_LINE_LIMIT);
}
