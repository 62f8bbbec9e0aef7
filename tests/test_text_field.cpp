// SPDX-License-Identifier: MIT
// The input field's long paragraphs, which name the fallback fonts they need: each character
// still shows in the font Qt chooses for it in a short paragraph, and comes back exactly.
#include "window/application.h"
#include "window/text_field.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The family of the font that shows each UTF-16 unit of `layout`'s text from `from` on, for
// `count` units.
QStringList families_of(const QTextLayout& layout, qsizetype from, qsizetype count)
{
    QStringList families;
    for (auto i = static_cast<int>(from); i < from + count; ++i) {
        const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
        families << (runs.isEmpty() ? QString() : runs.front().rawFont().familyName());
    }
    return families;
}

} // namespace

class TestTextField : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void long_paragraph_keeps_the_fallback_fonts_data();
    void long_paragraph_keeps_the_fallback_fonts();
};

void TestTextField::initTestCase() { configure_application(); }

void TestTextField::long_paragraph_keeps_the_fallback_fonts_data()
{
    QTest::addColumn<QString>("unit"); // repeated past the length of a long paragraph
    QTest::addColumn<QString>("typed"); // then typed at its end
    QTest::newRow("ASCII") << "kivo"
                           << "z";
    QTest::newRow("beyond the BMP") << QStringLiteral("\U0001D11E") << "z";
    QTest::newRow("Latin, Greek, CJK and beyond the BMP")
        << QStringLiteral("a\u00e9\u03a9\u6f22\U0001D11E") << "z";
    QTest::newRow("a script typed only after the paste")
        << "kivo" << QStringLiteral("\u6f22\U0001D11E");
}

void TestTextField::long_paragraph_keeps_the_fallback_fonts()
{
    QFETCH(QString, unit);
    QFETCH(QString, typed);
    const QString text = unit.repeated(100000 / unit.size());
    TextField field;
    field.resize(400, 200);
    field.insertPlainText(text);
    field.moveCursor(QTextCursor::End);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
    QApplication::sendEvent(&field, &key);
    QCOMPARE(exact_text(field), text + typed);

    const QTextBlock block = field.document()->firstBlock();
    field.document()->documentLayout()->blockBoundingRect(block); // lays the paragraph out
    // The same characters in a short paragraph: the start and the typed end of the long one.
    const QString sample = unit.repeated(2) + typed;
    QTextLayout short_paragraph(sample, field.document()->defaultFont());
    short_paragraph.beginLayout();
    short_paragraph.createLine();
    short_paragraph.endLayout();
    const QStringList expected = families_of(short_paragraph, 0, sample.size());

    const QStringList shown = families_of(*block.layout(), 0, 2 * unit.size())
        + families_of(*block.layout(), text.size(), typed.size());
    QCOMPARE(shown, expected);
}

QTEST_MAIN(TestTextField)
#include "test_text_field.moc"
