// SPDX-License-Identifier: MIT
#include "window/text_field.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QRawFont>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

#include <algorithm>
#include <limits>

namespace {

// Qt's start and end of a frame, which its text document cannot hold as text.
constexpr char16_t FRAME_MARKERS[] = { 0xFDD0, 0xFDD1 };
// The inline object that holds one of them, and the property that says which.
constexpr int FRAME_MARKER_OBJECT = QTextFormat::UserObject + 1;
constexpr int FRAME_MARKER_CHARACTER = QTextFormat::UserProperty + 1;
// What a frame marker shows as: it has no glyph of its own.
constexpr QChar SHOWN_AS = QChar::ReplacementCharacter;

bool is_frame_marker(QChar character)
{
    return std::ranges::find(FRAME_MARKERS, character.unicode()) != std::end(FRAME_MARKERS);
}

bool has_frame_marker(const QString& text) { return std::ranges::any_of(text, is_frame_marker); }

// `raw`, the raw text of a document from position `from` on, as entered: each paragraph or line
// separator a line feed, each frame marker object its character again.
QString as_entered(const QTextDocument& document, int from, QString raw)
{
    // Paragraphs are separated by U+2029; Shift+Return puts U+2028 inside one.
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    for (qsizetype i = raw.indexOf(QChar::ObjectReplacementCharacter); i >= 0;
         i = raw.indexOf(QChar::ObjectReplacementCharacter, i + 1)) {
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        cursor.setPosition(from + static_cast<int>(i) + 1); // the format of the character before
        const QTextCharFormat format = cursor.charFormat();
        if (format.objectType() == FRAME_MARKER_OBJECT)
            raw[i] = QChar(format.intProperty(FRAME_MARKER_CHARACTER));
    }
    return raw;
}

// Draws a frame marker object as SHOWN_AS in the document's font.
class FrameMarkerPainter : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat&) override
    {
        const QFontMetricsF metrics(document->defaultFont());
        return { metrics.horizontalAdvance(SHOWN_AS), metrics.ascent() };
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
        const QTextFormat&) override
    {
        painter->save();
        painter->setFont(document->defaultFont());
        painter->drawText(rect.bottomLeft(), QString(SHOWN_AS));
        painter->restore();
    }
};

// Paragraphs longer than this keep their layout and are not shaped. Redoing one this long on a
// paint costs a few milliseconds; keeping one costs about 30 bytes a character, no more than
// laying it out takes anyway.
constexpr int LONG_PARAGRAPH = 1 << 16;

// The families of the fonts that Qt falls back to for the characters of `text` that `font`
// lacks, added to `families`. Qt chooses them in a layout of each such character once.
void add_fallback_families(QStringList& families, const QString& text, const QFont& font)
{
    const QRawFont own = QRawFont::fromFont(font);
    QSet<char32_t> seen;
    QString missing;
    char32_t previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Quick for the common cases: ASCII, which every font has, and runs of one character.
        if (character < 0x80 || character == previous)
            continue;
        previous = character;
        if (!seen.contains(character)) {
            seen.insert(character);
            if (!own.supportsCharacter(character))
                missing += QString::fromUcs4(&character, 1);
        }
    }
    if (missing.isEmpty())
        return;
    QTextLayout sample(missing, font);
    sample.beginLayout();
    sample.createLine();
    sample.endLayout();
    for (const QGlyphRun& run : sample.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (!family.isEmpty() && !families.contains(family))
            families << family;
    }
}

// Qt's plain-text layout frees a paragraph's shaped text after each layout and each paint, so
// each caret blink and caret move worked through the whole paragraph again. Long paragraphs here
// keep it, and skip the font's optional shaping (kerning and ligatures; scripts that need shaping
// are still shaped), which otherwise takes most of the time of laying one out after each key.
//
// For a character that the font lacks, Qt asks fontconfig about every fallback font it has not
// loaded yet, before the one that has it, at each occurrence: a line of characters beyond the
// BMP took ten times as long as one of ASCII. Long paragraphs name the fallback fonts they need
// first, so that Qt finds each at once.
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
                fit_to_length(block, from, added);
            if (block == last)
                break;
        }
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

private:
    // `from` and `added` are the change's: only the text it added can need another font.
    void fit_to_length(const QTextBlock& block, int from, int added) const
    {
        QTextLayout* layout = block.layout();
        const bool long_paragraph = block.length() > LONG_PARAGRAPH;
        layout->setCacheEnabled(long_paragraph);
        if (!long_paragraph) {
            if (!layout->formats().isEmpty())
                layout->clearFormats();
            return;
        }
        // The family that Qt resolves the field's font to comes first, then the fallbacks. A
        // paragraph that names none yet, or another font, is looked through whole.
        const QFont font = document()->defaultFont();
        const QString own_family = QRawFont::fromFont(font).familyName();
        QStringList families;
        if (!layout->formats().isEmpty())
            families = layout->formats().front().format.fontFamilies().toStringList();
        if (own_family.isEmpty()) { // no font at all: nothing to fall back to
            if (layout->formats().isEmpty())
                set_unshaped(*layout, {});
            return;
        }
        const bool whole = families.isEmpty() || families.front() != own_family;
        if (whole)
            families = QStringList { own_family };
        const qsizetype known = families.size();
        const int start = whole ? 0 : std::max(0, from - block.position());
        const int end = whole ? block.length() : from + added - block.position();
        add_fallback_families(families, block.text().mid(start, end - start), font);
        // Set only when something changes: setting formats again clears the paragraph's lines,
        // which Qt would then lay out twice.
        if (whole || families.size() > known)
            set_unshaped(*layout, families);
    }

    // The range reaches past any end the paragraph may come to have.
    static void set_unshaped(QTextLayout& layout, const QStringList& families)
    {
        QTextLayout::FormatRange unshaped { 0, std::numeric_limits<int>::max(), {} };
        unshaped.format.setFontStyleStrategy(QFont::PreferNoShaping);
        if (!families.isEmpty())
            unshaped.format.setFontFamilies(families);
        layout.setFormats({ unshaped });
    }
};

} // namespace

TextField::TextField(QWidget* parent)
    : QPlainTextEdit(parent)
{
    auto* text = new QTextDocument(this);
    auto* layout = new LongParagraphLayout(text);
    layout->registerHandler(FRAME_MARKER_OBJECT, new FrameMarkerPainter(layout));
    text->setDocumentLayout(layout);
    setDocument(text);
}

void TextField::insert_exact(QTextCursor& cursor, const QString& text)
{
    // The format the text takes from the caret, as Qt's own insertion gives it, but never that
    // of a frame marker object beside it.
    QTextCharFormat plain = cursor.charFormat();
    plain.clearProperty(QTextFormat::ObjectType);
    plain.clearProperty(FRAME_MARKER_CHARACTER);
    cursor.beginEditBlock();
    if (!has_frame_marker(text)) {
        cursor.insertText(text, plain);
    } else {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !is_frame_marker(text[i]))
                continue;
            if (i > start)
                cursor.insertText(text.mid(start, i - start), plain);
            if (i < text.size()) {
                QTextCharFormat marker = plain;
                marker.setObjectType(FRAME_MARKER_OBJECT);
                marker.setProperty(FRAME_MARKER_CHARACTER, text[i].unicode());
                cursor.insertText(QString(QChar::ObjectReplacementCharacter), marker);
            }
            start = i + 1;
        }
    }
    cursor.endEditBlock();
}

// Qt's own insertion of pasted, dropped and middle-clicked text would split it at frame markers.
void TextField::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Qt moves the field's own caret along with the text inserted at it.
    QTextCursor cursor = textCursor();
    insert_exact(cursor, source->text());
    ensureCursorVisible();
}

// Qt's own copy would give a frame marker as U+FFFC and each no-break space as a plain space.
QMimeData* TextField::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(as_entered(*document(), cursor.selectionStart(), cursor.selectedText()));
    return data;
}

std::optional<bool> focus_key_forwards(const QKeyEvent& key)
{
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (!tab || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier)
        return std::nullopt;
    // The X server sends Shift+Tab as Backtab, with Shift held.
    return key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    // Tab is a character here, so Ctrl+Tab and Ctrl+Shift+Tab move the focus on and back, as in
    // the text views of GNOME and KDE. Qt leaves Tab with Ctrl to the control that has the focus,
    // and QPlainTextEdit::focusNextPrevChild() would keep the focus in an editable field.
    if (const std::optional<bool> forwards = focus_key_forwards(*event)) {
        QWidget::focusNextPrevChild(*forwards); // NOLINT(bugprone-parent-virtual-call)
        event->accept();
        return;
    }
    if (isReadOnly() || !has_frame_marker(event->text())) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    insert_exact(cursor, event->text());
    ensureCursorVisible();
    event->accept();
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly() || !has_frame_marker(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The committed text as Qt would insert it, in place of the selection and of the range the
    // input method replaces; then Qt shows what the input method is still composing.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.setPosition(cursor.position() + event->replacementStart());
    cursor.setPosition(cursor.position() + event->replacementLength(), QTextCursor::KeepAnchor);
    insert_exact(cursor, event->commitString());
    cursor.endEditBlock();
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&composing);
    event->accept();
}

QString exact_text(const QPlainTextEdit& field)
{
    const QTextDocument& document = *field.document();
    return as_entered(document, 0, document.toRawText());
}

#include "text_field.moc"
