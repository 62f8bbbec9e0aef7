// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/clipboard_reader.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

// Says whether the digest shown is the one the clipboard holds: a match, a mismatch, or a digest
// of another algorithm, in the label `verdict` (words with a glyph), in its accessible name and
// in the result box's accessible description. It reads the clipboard only when told to look,
// never while Kivo owns it, and never keeps what it read. A clipboard that holds what Kivo last
// copied, taken over by a clipboard manager, gives no verdict. The verdict stays until hide().
class ClipboardCheck {
public:
    ClipboardCheck(QLabel& verdict, QWidget& result_box);

    // The result box shows `digest`, made by `algorithm` of the file at `path` (empty for text).
    void digest_shown(const QString& algorithm, const QString& digest, const QString& path);
    // The result box shows something else: there is nothing to compare until the next digest.
    void forget_digest();
    // Reads the clipboard, when a digest is shown, and shows the verdict once read.
    void look();
    // Takes the verdict away and drops a read still on its way.
    void hide();
    // Kivo put `text` on the clipboard.
    void copied(const QString& text);

    // Whether a look has read nothing yet.
    bool looking() const { return reading; }
    // Runs `told` at the end of each look that read the clipboard, with the verdict's sentence,
    // or the empty text when there is none.
    void on_told(std::function<void(const QString&)> told) { told_ = std::move(told); }

private:
    struct ShownDigest {
        QString algorithm;
        QString digest;
        QString path;
    };

    void show(const QByteArray& text);

    QLabel& verdict;
    QWidget& result_box;
    const QString result_box_description;
    ClipboardReader reader;
    std::optional<ShownDigest> shown;
    QByteArray last_copy;
    bool reading = false;
    std::function<void(const QString&)> told_;
};
