// SPDX-License-Identifier: MIT
// The input field on any UTF-16 text, lone surrogates included, pasted, typed and committed by an
// input method (with text still being composed and ranges replaced): exact_text() gives back
// exactly the characters inserted, each line break as a single line feed.
#include "window/text_field.h"
#include "expect.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

enum class Insertion { paste, key, input_method, return_key, shift_return };

// Code units that Qt's text document or its layout treat apart from the rest, drawn more often:
// line breaks, frame markers, the object replacement character, no-break spaces, surrogates.
constexpr char16_t SPECIAL[] = { u'\r', u'\n', u'\t', u'\0', 0x00A0, 0x2028, 0x2029, 0xFDD0, 0xFDD1,
    0xFEFF, 0xFFFC, 0xFFFD, 0xD834, 0xDD1E };

// Up to `max` UTF-16 code units of any value.
QString any_text(FuzzedDataProvider& input, std::size_t max)
{
    QString text;
    for (auto count = input.ConsumeIntegralInRange<std::size_t>(0, max); count > 0; --count) {
        const auto choice = input.ConsumeIntegral<std::uint8_t>();
        text += QChar(
            choice < std::size(SPECIAL) ? SPECIAL[choice] : input.ConsumeIntegral<char16_t>());
    }
    return text;
}

// `text` as the field holds it: each line break, "\r\n" included, one line feed.
QString as_held(QString text)
{
    text.replace(u"\r\n"_qs, u"\n"_qs);
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Its own arguments, which leave libFuzzer's alone; and never destroyed, since the exit
    // would destroy it only after parts of Qt it still needs.
    static int argc = 1;
    static char* arguments[] = { (*argv)[0], nullptr };
    static const QApplication* const application = new QApplication(argc, arguments);
    return application ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    TextField field;
    QString inserted; // what the field must hold, as it holds it
    while (input.remaining_bytes() > 0) {
        const auto insertion = static_cast<Insertion>(input.ConsumeIntegralInRange(0, 4));
        const QString text = any_text(input, 16);
        switch (insertion) {
        case Insertion::paste:
            QApplication::clipboard()->setText(text);
            field.paste();
            inserted += as_held(text);
            break;
        case Insertion::key: {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
            QApplication::sendEvent(&field, &key);
            // Qt types only text that it takes for typed characters.
            if (key.isAccepted())
                inserted += as_held(text);
            break;
        }
        case Insertion::input_method: {
            // Replaces up to a few characters before the caret, which is at the end.
            const auto replaced = input.ConsumeIntegralInRange<qsizetype>(
                0, std::min<qsizetype>(inserted.size(), 3));
            const auto start = -input.ConsumeIntegralInRange<qsizetype>(
                replaced, std::min<qsizetype>(inserted.size(), 3));
            QInputMethodEvent commit(any_text(input, 4), {});
            commit.setCommitString(text, static_cast<int>(start), static_cast<int>(replaced));
            QApplication::sendEvent(&field, &commit);
            inserted.replace(inserted.size() + start, replaced, as_held(text));
            break;
        }
        case Insertion::return_key:
        case Insertion::shift_return: {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return,
                insertion == Insertion::return_key ? Qt::NoModifier : Qt::ShiftModifier, u"\r"_qs);
            QApplication::sendEvent(&field, &key);
            inserted += u'\n';
            break;
        }
        }
    }
    expect(exact_text(field) == inserted, "exact_text() gives back every character inserted");
    return 0;
}
