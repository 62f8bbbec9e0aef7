// SPDX-License-Identifier: MIT
#include "window/clipboard_check.h"

#include "digest/algorithms.h"
#include "rules/descriptions.h"
#include "rules/expected_digest.h"
#include "window/fonts.h"
#include "window/palette.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>

ClipboardCheck::ClipboardCheck(QLabel& verdict, QWidget& result_box)
    : verdict(verdict)
    , result_box(result_box)
    , result_box_description(result_box.accessibleDescription())
{
    verdict.hide();
}

void ClipboardCheck::digest_shown(
    const QString& algorithm, const QString& digest, const QString& path)
{
    shown = ShownDigest { algorithm, digest, path };
    look();
}

void ClipboardCheck::forget_digest()
{
    shown.reset();
    hide();
}

void ClipboardCheck::look()
{
    hide();
    // Kivo's own copy is the digest itself: comparing it would say nothing.
    if (!shown || QGuiApplication::clipboard()->ownsClipboard())
        return;
    reading = true;
    reader.read(CLIPBOARD_TEXT_LIMIT, [this](std::optional<QByteArray> text) {
        reading = false;
        if (text)
            show(*text);
        if (told_)
            told_(verdict.accessibleName());
    });
}

void ClipboardCheck::hide()
{
    reader.cancel();
    reading = false;
    verdict.hide();
    // Only when it changes: a screen reader speaks the focused box's description again at each
    // change, and Orca 43 speaks nothing more in that moment, not even the copy notice.
    if (!verdict.accessibleName().isEmpty())
        verdict.setAccessibleName(QString());
    if (result_box.accessibleDescription() != result_box_description)
        result_box.setAccessibleDescription(result_box_description);
}

void ClipboardCheck::copied(const QString& text) { last_copy = text.toUtf8(); }

void ClipboardCheck::show(const QByteArray& text)
{
    const Algorithm* algorithm = find_algorithm(shown->algorithm.toStdString());
    if (!algorithm)
        return;
    const QByteArray file_name = shown->path.isEmpty()
        ? QByteArray()
        : QFile::encodeName(QFileInfo(shown->path).fileName());
    const Verdict found
        = compare_with_clipboard(std::string_view(text.constData(), text.size()), *algorithm,
            shown->digest.toStdString(), std::string_view(file_name.constData(), file_name.size()),
            std::string_view(last_copy.constData(), last_copy.size()));
    if (found.expectation == Expectation::none)
        return;
    const char* colour = found.expectation == Expectation::match ? VERDICT_MATCH
        : found.expectation == Expectation::mismatch             ? VERDICT_MISMATCH
                                                                 : ACCENT;
    verdict.setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; }").arg(WINDOW_BACKGROUND, colour));
    // A list of names too long for its place gives way to their number.
    const QStringList notices = verdict_notices(found);
    show_fitting(verdict, notices);
    // Told to a screen reader, in full: the name changes with an event, and the box describes it.
    const QString sentence = verdict_sentence(found);
    verdict.setToolTip(verdict.text() == notices.front() ? QString() : sentence);
    verdict.setAccessibleName(sentence);
    result_box.setAccessibleDescription(result_box_description + QStringLiteral(". ") + sentence);
    verdict.show();
    verdict.raise();
}
