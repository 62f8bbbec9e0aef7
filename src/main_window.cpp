// SPDX-License-Identifier: MIT
#include "main_window.h"

#include "commands/file_selection.h"
#include "commands/hash_commands.h"
#include "commands/result_copying.h"
#include "digest/algorithms.h"
#include "file_drop.h"
#include "fonts.h"
#include "palette.h"
#include "result_box.h"
#include "shell/my_title_bar.h"
#include "text_field.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr QRect WINDOW_GEOMETRY { 200, 200, 400, 240 };
constexpr int LIST_MARGINS = 24; // the open list's frame and its items' padding, with room to spare
// Focus rings are this thick; around an orange button the ring leaves a gap of the panel.
constexpr int FOCUS_RING_WIDTH = 2;
constexpr int FOCUS_RING_GAP = 1;

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Places `control` at window coordinates; without a height it keeps its natural height.
template <typename Control>
Control* place(Control* control, int x, int y, int width, int height = 0)
{
    control->setGeometry(x, y, width, height > 0 ? height : control->sizeHint().height());
    return control;
}

QWidget* filled_rectangle(QWidget* parent, const char* name, const char* colour)
{
    auto* rectangle = new QWidget(parent);
    rectangle->setObjectName(QString::fromLatin1(name));
    rectangle->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    rectangle->setAttribute(Qt::WA_StyledBackground);
    return rectangle;
}

// The background panel. While one of the orange buttons has the keyboard focus, an orange ring
// lies on the panel around it: outside the button, where it cannot touch the caption.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent)
        : QWidget(parent)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (ringed.contains(old) || ringed.contains(now))
                update();
        });
    }

    void ring_focus_of(QList<QWidget*> buttons) { ringed = std::move(buttons); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || !ringed.contains(focused))
            return;
        const QRect button(mapFrom(window(), focused->mapTo(window(), QPoint())), focused->size());
        const int gap = FOCUS_RING_GAP;
        const int outside = FOCUS_RING_GAP + FOCUS_RING_WIDTH;
        QPainter painter(this);
        painter.setClipRegion(QRegion(button.adjusted(-outside, -outside, outside, outside))
                                  .subtracted(button.adjusted(-gap, -gap, gap, gap)));
        painter.fillRect(rect(), QColor(QLatin1String(FOCUS_RING)));
    }

private:
    QList<QWidget*> ringed;
};

QPushButton* flat_button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Its focus shows as the panel's ring around it, in place of the style's own mark, a tint
    // barely visible on orange.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; }"
                                         "QPushButton:focus { outline: none; }")
                              .arg(ACCENT));
    // A click leaves the keyboard focus where the user was typing.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLabel* label(QWidget* parent, const char* name, const char* colour, Qt::Alignment alignment)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QString::fromLatin1(name));
    // Shown as the characters they are: a file name like "<b>x</b>" is never rendered.
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(alignment | Qt::AlignVCenter);
    line->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; }").arg(WINDOW_BACKGROUND, colour));
    return line;
}

// `extra_style` adds to the field's style sheet.
template <typename Field>
Field* text_field(
    QWidget* parent, const char* name, const char* background, const QString& extra_style = {})
{
    auto* field = new Field(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; "
                                        "border: none; padding: %3px; }")
                             .arg(background, FIELD_TEXT)
                             .arg(TEXT_FIELD_PADDING)
        + extra_style);
    field->document()->setDocumentMargin(0);
    // Wrapping at the edge, not at word boundaries: laying out a pasted megabyte without spaces
    // then takes half a second instead of a minute and a half.
    field->setWordWrapMode(QTextOption::WrapAnywhere);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return field;
}

// An editable drop-down box that tells a choice from its open list apart. Qt reports a step
// with the arrow keys or the wheel on the closed box, and Return after a name typed in full, by
// the same `activated` signal as a choice from the list; only a choice runs `on_choice`.
class ChoiceBox : public QComboBox {
public:
    ChoiceBox(QWidget* parent, std::function<void()> on_choice)
        : QComboBox(parent)
    {
        connect(this, &QComboBox::activated, this, [this, on_choice] {
            if (!on_closed_box)
                on_choice();
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QScopedValueRollback closed(on_closed_box, true);
        QComboBox::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        const QScopedValueRollback closed(on_closed_box, true);
        QComboBox::wheelEvent(event);
    }

private:
    // While the box itself handles a key or the wheel; the open list takes its own input.
    bool on_closed_box = false;
};

// The editable drop-down box of algorithm names, in the table's sorted order.
QComboBox* algorithm_box(QWidget* parent, std::function<void()> on_choice)
{
    auto* combo = new ChoiceBox(parent, std::move(on_choice));
    combo->setObjectName(QStringLiteral("combo"));
    combo->setAccessibleName(MainWindow::tr("Algorithm"));
    combo->setAccessibleDescription(MainWindow::tr("Digest algorithm"));
    // Field, body and both bevel edges in one colour: the box shows flat.
    combo->setStyleSheet(
        QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %1; }")
            .arg(FIELD_BACKGROUND, ACCENT));
    combo->setEditable(true);
    // Typed text stays exactly as typed: no completion, and Return adds nothing to the list.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    QStringList cache;
    for (const std::string_view name : algos_available())
        cache << qt(name);
    combo->addItems(cache);
    combo->setCurrentIndex(combo->findText(qt(DEFAULT_ALGORITHM)));
    // The open list may be wider than the 70-pixel box, so that no name shows shortened.
    int widest_name = 0;
    for (const QString& name : cache)
        widest_name = std::max(widest_name, combo->view()->fontMetrics().horizontalAdvance(name));
    combo->view()->parentWidget()->setMinimumWidth(widest_name + LIST_MARGINS);
    combo->setMaxVisibleItems(static_cast<int>(cache.size())); // all twelve, without scrolling
    return combo;
}

} // namespace

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("root"));
    // Task bars and window lists show this, since the window draws its own title.
    setWindowTitle(QStringLiteral("Kivo"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(WINDOW_GEOMETRY.size());
    move(WINDOW_GEOMETRY.topLeft());

    title_bar = new MyTitleBar(this, *this);

    auto* panel = new Panel(this);
    window = panel;
    window->setObjectName(QStringLiteral("window"));
    window->setStyleSheet(QStringLiteral("background: %1;").arg(WINDOW_BACKGROUND));
    window->setAttribute(Qt::WA_StyledBackground);

    place(filled_rectangle(this, "btndummy1", FIELD_FRAME), 9, 61, 382, 60);
    place(filled_rectangle(this, "btndummy2", ACCENT), 0, 23, 400, 1);
    place(filled_rectangle(this, "btndummy3", ACCENT), 0, 239, 400, 1);
    place(filled_rectangle(this, "btndummy4", ACCENT), 0, 0, 400, 1);
    place(filled_rectangle(this, "btndummy5", ACCENT), 0, 0, 1, 250);
    place(filled_rectangle(this, "btndummy6", ACCENT), 399, 0, 1, 250);

    hashtext = text_field<TextField>(this, "hashtext", FIELD_BACKGROUND);
    place(hashtext, 10, 62, 380, text_field_height(hashtext->font()));
    hashtext->setAccessibleName(tr("Text to digest"));
    hashtext->setFocus();

    combo = algorithm_box(this, [this] { callbackfunc(); });
    place(combo, 10, 130, 70);
    fit_drop_down_text(*combo);

    auto* btnopenfile = place(flat_button(this, "btnopenfile", tr("open")), 330, 34, 60, 18);
    auto* btn = place(flat_button(this, "btn", tr("Kivo text")), 330, 130, 60, 18);
    auto* btnhashfile = place(flat_button(this, "btnhashfile", tr("Kivo file")), 260, 130, 60, 18);
    connect(btnopenfile, &QPushButton::clicked, this, [this] { openfile(this, fileloc, *this); });
    connect(btn, &QPushButton::clicked, this,
        [this] { hashbuttonpressed(*this, exact_text(*hashtext), combo->currentText()); });
    connect(btnhashfile, &QPushButton::clicked, this,
        [this] { hashfile(*this, combo->currentText(), fileloc); });
    panel->ring_focus_of({ btnopenfile, btn, btnhashfile });

    // Its focus ring takes the place of as much of its padding, so the text stays where it is.
    hashedresultbox = text_field<ResultBox>(this, "hashedresultbox", WINDOW_BACKGROUND,
        QStringLiteral("QPlainTextEdit:focus { border: %1px solid %2; padding: %3px; }")
            .arg(FOCUS_RING_WIDTH)
            .arg(FOCUS_RING)
            .arg(TEXT_FIELD_PADDING - FOCUS_RING_WIDTH));
    place(hashedresultbox, 6, 174, 390, text_field_height(hashedresultbox->font()));
    hashedresultbox->setAccessibleName(tr("Result"));
    hashedresultbox->setAccessibleDescription(tr("Click to copy the result"));
    connect(hashedresultbox, &ResultBox::pressed, this,
        [this] { copytextbox(exact_text(*hashedresultbox), *copy_notice); });
    set_result_text(QStringLiteral(" "));

    place(label(this, "fileinfolabel", ACCENT, Qt::AlignLeft), 10, 34, 40)->setText(tr("File: "));
    filelocationlabel
        = place(label(this, "filelocationlabel", FIELD_TEXT, Qt::AlignLeft), 41, 34, 280);
    filelocationlabel->setText(tr("No file selected."));

    hashinfolabel = place(label(this, "hashinfolabel", ACCENT, Qt::AlignLeft), 10, 158, 380);
    copiedlabel = place(label(this, "copiedlabel", ACCENT, Qt::AlignHCenter), 110, 130, 114);
    copiedlabel->setText(tr("Copied to clipboard"));
    fit_label(*copiedlabel);
    copiedlabel->hide();
    copy_notice = std::make_unique<CopyNotice>(*copiedlabel);

    // Tab and Shift+Tab go round in reading order: the title bar's buttons, then the panel from
    // top to bottom and from left to right.
    QList<QWidget*> reading_order = title_bar->focus_order();
    reading_order << btnopenfile << hashtext << combo << btnhashfile << btn << hashedresultbox;
    for (qsizetype i = 1; i < reading_order.size(); ++i)
        setTabOrder(reading_order[i - 1], reading_order[i]);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(title_bar);
    stack->addWidget(window, 1);

    // A file dropped anywhere on the window is chosen as "open" chooses one.
    new FileDrop(
        *this, *hashtext, [this](const QString& path) { choose_file(path, fileloc, *this); });
}

MainWindow::~MainWindow() = default;

void MainWindow::set_result_text(const QString& text)
{
    // The box is read-only to the user only; the whole content is replaced and shown from its
    // first line, with no undo history.
    hashedresultbox->setPlainText(text);
}

void MainWindow::set_info_line(const QString& text) { hashinfolabel->setText(text); }

void MainWindow::callbackfunc()
{
    hashtext->setFocus();
    combo->lineEdit()->deselect();
}

void MainWindow::set_path_line(const QString& text) { filelocationlabel->setText(text); }
