// SPDX-License-Identifier: MIT
#include "text_field.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <limits>

namespace {

// Paragraphs longer than this keep their layout and are not shaped. Redoing one this long on a
// paint costs a few milliseconds; keeping one costs about 30 bytes a character, no more than
// laying it out takes anyway.
constexpr int LONG_PARAGRAPH = 1 << 16;

// Qt's plain-text layout frees a paragraph's shaped text after each layout and each paint, so
// each caret blink and caret move worked through the whole paragraph again. Long paragraphs here
// keep it, and skip the font's optional shaping (kerning and ligatures; scripts that need shaping
// are still shaped), which otherwise takes most of the time of laying one out after each key.
class LongParagraphLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int removed, int added) override
    {
        // Before Qt lays the changed paragraphs out. Only the first and the last paragraph of a
        // change can be old ones, with settings from before it; a short new one keeps the lazy
        // layout, and no text layout at all until it is shown.
        const QTextBlock first = document()->findBlock(from);
        const QTextBlock last = document()->findBlock(from + added);
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            if (block.length() > LONG_PARAGRAPH || block == first || block == last)
                fit_to_length(block);
            if (block == last)
                break;
        }
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

private:
    static void fit_to_length(const QTextBlock& block)
    {
        QTextLayout* layout = block.layout();
        const bool long_paragraph = block.length() > LONG_PARAGRAPH;
        layout->setCacheEnabled(long_paragraph);
        // Set once: setting formats again clears the paragraph's lines, which Qt would then lay
        // out twice. The range reaches past any end the paragraph may come to have.
        if (long_paragraph && layout->formats().isEmpty()) {
            QTextLayout::FormatRange unshaped { 0, std::numeric_limits<int>::max(), {} };
            unshaped.format.setFontStyleStrategy(QFont::PreferNoShaping);
            layout->setFormats({ unshaped });
        } else if (!long_paragraph && !layout->formats().isEmpty()) {
            layout->clearFormats();
        }
    }
};

} // namespace

TextField::TextField(QWidget* parent)
    : QPlainTextEdit(parent)
{
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new LongParagraphLayout(text));
    setDocument(text);
}
