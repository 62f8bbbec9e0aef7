// SPDX-License-Identifier: MIT
#include "kivo_on_x11.h"

#include "processes.h"

#include <QImage>
#include <QTest>

#include <algorithm>

KivoOnX11::KivoOnX11(const QStringList& arguments)
    : KivoProcess({ "DISPLAY=" + qEnvironmentVariable("DISPLAY") }, arguments)
{
}

QStringList KivoOnX11::visible_windows() const { return ::visible_windows(process.processId()); }

bool KivoOnX11::show_window()
{
    return QTest::qWaitFor(
               [&] {
                   window = visible_windows().value(0);
                   return !window.isEmpty() || !running();
               },
               WAIT_MS)
        && running();
}

QString KivoOnX11::wait_for_other_window() const
{
    QString other;
    const auto appeared = [&] {
        for (const QString& id : visible_windows())
            if (id != window)
                other = id;
        return !other.isEmpty() || !running();
    };
    return QTest::qWaitFor(appeared, WAIT_MS) ? other : QString();
}

bool KivoOnX11::wait_until_alone() const
{
    return QTest::qWaitFor([&] { return visible_windows() == QStringList { window }; }, WAIT_MS);
}

QByteArray copy_result(QPoint origin)
{
    const QByteArray before = clipboard();
    if (!click(origin + RESULT_BOX))
        return {};
    QByteArray now;
    // Empty between the program's clear and its new text, so an empty clipboard is not an answer.
    const auto copied = [&] {
        now = clipboard();
        return !now.isEmpty() && now != before;
    };
    // After a timeout the caller's comparison shows what the clipboard holds instead.
    static_cast<void>(QTest::qWaitFor(copied, WAIT_MS));
    return now;
}

bool choose_algorithm(const KivoOnX11& kivo, int row)
{
    if (!click(ORIGIN + COMBO_ARROW) || kivo.wait_for_other_window().isEmpty())
        return false;
    QStringList keys { "key", "Home" };
    for (int i = 0; i < row; ++i)
        keys << "Down";
    keys << "Return";
    return xdo(keys) && kivo.wait_until_alone();
}

bool choose_file(const KivoOnX11& kivo, const QString& path)
{
    if (!click(ORIGIN + OPEN_BUTTON))
        return false;
    const QString dialog = kivo.wait_for_other_window();
    if (dialog.isEmpty())
        return false;
    // Click into the file-name field, 54 pixels above the dialog's bottom edge, before typing:
    // the slower sanitizer build shows the dialog before the field has the keyboard.
    const QRect area = geometry(dialog);
    return click({ area.center().x(), area.bottom() - 54 }) && type(path)
        && xdo({ "key", "Return" }) && kivo.wait_until_alone();
}

bool enter_text(const QStringList& lines)
{
    if (!move_to(ORIGIN + PANEL) || !xdo({ "key", "ctrl+a" }))
        return false;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if ((i > 0 && !xdo({ "key", "Return" })) || !type(lines[i]))
            return false;
    return true;
}

bool paste_text(const ClipboardOwner& owner)
{
    return owner.holds_text() && move_to(ORIGIN + PANEL) && xdo({ "key", "ctrl+a", "ctrl+v" });
}

namespace {

// The centre of the rightmost glyph in the title bar, the close button's "x".
std::optional<QPoint> find_close_button(const QImage& screen)
{
    const auto is_glyph = [&](int x, int y) {
        const QRgb pixel = screen.pixel(ORIGIN + QPoint(x, y));
        return qRed(pixel) > 128 && qBlue(pixel) < 64; // orange text, antialiased on #222
    };
    const auto column_has_glyph = [&](int x) {
        for (int y = 1; y < 23; ++y)
            if (is_glyph(x, y))
                return true;
        return false;
    };
    int right = 398; // inside the orange right edge
    while (right > 300 && !column_has_glyph(right))
        --right;
    int left = right;
    while (left > 300 && column_has_glyph(left - 1))
        --left;
    if (right == 300)
        return std::nullopt;
    int top = 22;
    int bottom = 1;
    for (int x = left; x <= right; ++x)
        for (int y = 1; y < 23; ++y)
            if (is_glyph(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return QPoint((left + right) / 2, (top + bottom) / 2);
}

} // namespace

std::optional<QPoint> shown_close_button()
{
    if (!move_to(AWAY))
        return std::nullopt;
    std::optional<QPoint> close_button;
    const auto found = [&] {
        const QImage screen = screenshot();
        close_button = screen.isNull() ? std::nullopt : find_close_button(screen);
        return close_button.has_value();
    };
    return QTest::qWaitFor(found, WAIT_MS) ? close_button : std::nullopt;
}
