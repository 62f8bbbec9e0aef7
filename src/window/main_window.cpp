// SPDX-License-Identifier: MIT
#include "window/main_window.h"

#include "commands/digest_in_progress.h"
#include "commands/file_selection.h"
#include "commands/hash_commands.h"
#include "commands/result_copying.h"
#include "digest/algorithms.h"
#include "rules/descriptions.h"
#include "window/algorithm_box.h"
#include "window/announcer.h"
#include "window/application.h"
#include "window/clipboard_check.h"
#include "window/copy_notice.h"
#include "window/file_drop.h"
#include "window/fonts.h"
#include "window/layout.h"
#include "window/my_title_bar.h"
#include "window/notice.h"
#include "window/palette.h"
#include "window/panel.h"
#include "window/progress_line.h"
#include "window/push_button_accessible.h"
#include "window/result_box.h"
#include "window/text_field.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// Names `widget` and puts it where the layout has it; with no height there, at its natural one.
template <typename Widget> Widget* place(Widget* widget, const layout::Control& control)
{
    widget->setObjectName(QString::fromLatin1(control.name));
    QRect box = control.box;
    if (box.height() == 0)
        box.setHeight(widget->sizeHint().height());
    widget->setGeometry(box);
    return widget;
}

QWidget* filled_rectangle(QWidget* parent, const layout::Control& control, const char* colour)
{
    auto* rectangle = new QWidget(parent);
    rectangle->setStyleSheet(QStringLiteral("background: %1;").arg(colour));
    rectangle->setAttribute(Qt::WA_StyledBackground);
    return place(rectangle, control);
}

// To a screen reader the window is a frame, named by its title, which Orca's "read title" speaks;
// busy while a file is digested.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = DigestInProgress::running();
        return state;
    }
};

QAccessibleInterface* window_accessible(const QString& class_name, QObject* object)
{
    if (class_name == QLatin1String(MainWindow::staticMetaObject.className()))
        return new WindowAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// The sentence, then the verdict as a sentence of its own.
QString with_verdict(const QString& sentence, const QString& verdict)
{
    return verdict.isEmpty() ? sentence : sentence + QStringLiteral(". ") + verdict;
}

QPushButton* flat_button(QWidget* parent, const layout::Control& control)
{
    auto* button = new QPushButton(layout::caption(control), parent);
    // Its focus shows as the panel's ring around it, in place of the style's own mark, a tint
    // barely visible on orange.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; }"
                                         "QPushButton:focus { outline: none; }")
                              .arg(ACCENT));
    // A click leaves the keyboard focus where the user was typing.
    button->setFocusPolicy(Qt::TabFocus);
    fit_caption(*button, control);
    return place(button, control);
}

template <typename Line = QLabel>
Line* label(
    QWidget* parent, const layout::Control& control, const char* colour, Qt::Alignment alignment)
{
    auto* line = new Line(parent);
    // Shown as the characters they are: a file name like "<b>x</b>" is never rendered.
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(alignment | Qt::AlignVCenter);
    line->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; }").arg(WINDOW_BACKGROUND, colour));
    // Placed while empty: its natural height is that of a line without text.
    place(line, control);
    if (control.caption) {
        line->setText(layout::caption(control));
        fit_caption(*line, control);
    }
    return line;
}

// Three lines high in its font, as the layout leaves the height to the font. `extra_style` adds
// to the field's style sheet.
template <typename Field>
Field* text_field(QWidget* parent, const layout::Control& control, const char* background,
    const QString& extra_style = {})
{
    auto* field = new Field(parent);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; "
                                        "border: none; padding: %3px; }")
                             .arg(background, FIELD_TEXT)
                             .arg(layout::TEXT_FIELD_PADDING)
        + extra_style);
    field->document()->setDocumentMargin(0);
    // Wrapping at the edge, not at word boundaries: laying out a pasted megabyte without spaces
    // then takes half a second instead of a minute and a half.
    field->setWordWrapMode(QTextOption::WrapAnywhere);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout::Control three_lines = control;
    three_lines.box.setHeight(text_field_height(field->font()));
    return place(field, three_lines);
}

} // namespace

MainWindow::MainWindow()
{
    [[maybe_unused]] static const bool accessible = [] {
        QAccessible::installFactory(window_accessible);
        return true;
    }();
    press_push_buttons_once_each();
    setObjectName(QStringLiteral("root"));
    // Task bars and window lists show this, since the window draws its own title.
    setWindowTitle(QStringLiteral("Kivo"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(layout::WINDOW_GEOMETRY.size());
    move(layout::WINDOW_GEOMETRY.topLeft());

    title_bar = new MyTitleBar(this, *this, gate);

    auto* panel = new Panel(this);
    window = panel;
    window->setObjectName(QStringLiteral("window"));
    window->setStyleSheet(QStringLiteral("background: %1;").arg(WINDOW_BACKGROUND));
    window->setAttribute(Qt::WA_StyledBackground);

    filled_rectangle(this, layout::btndummy1, FIELD_FRAME);
    for (const auto& edge : { layout::btndummy2, layout::btndummy3, layout::btndummy4,
             layout::btndummy5, layout::btndummy6 })
        filled_rectangle(this, edge, ACCENT);

    hashtext = text_field<TextField>(this, layout::hashtext, FIELD_BACKGROUND);
    hashtext->setAccessibleName(tr("Text to digest"));
    // Tab types a tab here, so a screen reader's user needs to hear how to leave the field.
    hashtext->setAccessibleDescription(tr("Ctrl+Tab goes to the next control, Ctrl+Shift+Tab to "
                                          "the previous; Tab types a tab"));
    hashtext->setFocus();

    combo = place(
        algorithm_box(this, [this] { gate.run([this] { callbackfunc(); }); }), layout::combo);
    fit_drop_down_text(*combo);

    auto* btnopenfile = flat_button(this, layout::btnopenfile);
    auto* btn = flat_button(this, layout::btn);
    btnhashfile = flat_button(this, layout::btnhashfile);
    fit_caption(*btnhashfile, layout::STOP); // the caption it shows while a file is digested
    gate.add_operation_button(*btnopenfile, [this] { openfile(this, fileloc, *this); });
    gate.add_operation_button(
        *btn, [this] { hashbuttonpressed(*this, exact_text(*hashtext), combo->currentText()); });
    // While it digests, the button reads "Stop": where the pointer that started the digest is,
    // and the one control whose command is running.
    gate.add_operation_button(
        *btnhashfile, [this] { hashfile(*this, combo->currentText(), fileloc); },
        [this] { gate.stop_digest(); });
    panel->ring_focus_of({ btnopenfile, btn, btnhashfile });

    // Its focus ring takes the place of as much of its padding, so the text stays where it is.
    hashedresultbox = text_field<ResultBox>(this, layout::hashedresultbox, WINDOW_BACKGROUND,
        QStringLiteral("QPlainTextEdit:focus { border: %1px solid %2; padding: %3px; }")
            .arg(FOCUS_RING_WIDTH)
            .arg(FOCUS_RING)
            .arg(layout::TEXT_FIELD_PADDING - FOCUS_RING_WIDTH));
    hashedresultbox->setAccessibleName(tr("Result"));
    hashedresultbox->setAccessibleDescription(
        tr("Space or Ctrl+C copies the result; S spells a digest in groups of four; the arrow "
           "keys, Home, End, Page Up and Page Down read it"));
    gate.add_operation(*hashedresultbox, &ResultBox::pressed, [this] {
        const QScopedValueRollback own_copy(copying, true);
        const QString content = exact_text(*hashedresultbox);
        clipboard_check->copied(content);
        copytextbox(content, [this] { copy_notice->show(); });
    });
    set_result_text(QStringLiteral(" "));

    label(this, layout::fileinfolabel, ACCENT, Qt::AlignLeft);
    filelocationlabel = label(this, layout::filelocationlabel, FIELD_TEXT, Qt::AlignLeft);

    // Named by what it shows, as any label; what is spoken of a result the announcer says.
    hashinfolabel = label(this, layout::hashinfolabel, ACCENT, Qt::AlignLeft);
    hashinfolabel->hide(); // until the first write
    layout::Control progress = layout::hashinfolabel;
    progress.name = "progressline";
    progressline = label<ProgressLine>(this, progress, ACCENT, Qt::AlignLeft);
    announcer = new Announcer(this);
    verdict_wait.setSingleShot(true);
    verdict_wait.setInterval(VERDICT_WAIT);
    connect(&verdict_wait, &QTimer::timeout, this, [this] { say_waiting_result(); });
    // Only spoken, with nothing changed on the screen: no command, so it neither waits nor takes
    // the verdict away.
    connect(hashedresultbox, &ResultBox::spell, this, [this] {
        announcer->say(shown_digest.isEmpty() ? exact_text(*hashedresultbox).section(u'\n', 0, 0)
                                              : spoken_digest(shown_digest));
    });
    layout::Control uncaptioned = layout::copiedlabel; // a notice takes its text once marked
    uncaptioned.caption = nullptr;
    copiedlabel = notice(
        label(this, uncaptioned, ACCENT, Qt::AlignHCenter), layout::caption(layout::copiedlabel));
    fit_label(*copiedlabel);
    copy_notice = std::make_unique<CopyNotice>(*copiedlabel);

    // The clipboard's verdict lies where the copy notice does, and the two never show at once:
    // Kivo's own copy gives no verdict. Each look is a command of its own, so that none happens
    // inside another; each command takes the verdict away first. It is no notification: the
    // announcer says it, with the result it judges.
    auto* verdictlabel = label(this, layout::verdictlabel, ACCENT, Qt::AlignHCenter);
    clipboard_check = std::make_unique<ClipboardCheck>(*verdictlabel, *hashedresultbox);
    clipboard_check->on_told([this](const QString& sentence) { verdict_told(sentence); });
    gate.before_each_command([this] {
        say_waiting_result();
        clipboard_check->hide();
        new_result.reset();
        new_spoken.reset();
        new_info_line = false;
    });
    gate.after_each_command([this] { show_new_result(); });
    connect(
        QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard && !copying)
                gate.run([this] { clipboard_check->look(); });
        });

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
        *this, *hashtext, gate, [this](const QString& path) { choose_file(path, fileloc, *this); });
}

MainWindow::~MainWindow() = default;

void MainWindow::set_result_text(const QString& text)
{
    if (clipboard_check)
        clipboard_check->forget_digest();
    // The box is read-only to the user only; the whole content is replaced and shown from its
    // first line, with no undo history.
    hashedresultbox->setPlainText(text);
    new_result = text;
    shown_digest.clear();
}

void MainWindow::set_info_line(const QString& text)
{
    hashinfolabel->setText(text);
    hashinfolabel->show();
    new_info_line = true;
}

void MainWindow::spoken_as(const QString& sentence) { new_spoken = sentence; }

void MainWindow::digest_shown(const QString& algorithm, const QString& digest, const QString& path)
{
    shown_digest = digest;
    clipboard_check->digest_shown(algorithm, digest, path);
}

// Once a command has shown a new result, a screen reader hears it in one short sentence: the
// info line, or what the command said of the result, or else the result box's first line (under
// "?" the about text's). The digest itself is read in the result box, or spelt there on request.
// The clipboard's verdict on a new digest comes once the clipboard has been read; the sentence
// waits for it, at most VERDICT_WAIT, so that both are said at once, and a verdict read later is
// said on its own: after a short sentence, never queued behind a long one.
void MainWindow::show_new_result()
{
    std::optional<QString> sentence = new_spoken;
    if (!sentence && new_info_line && !hashinfolabel->text().isEmpty())
        sentence = hashinfolabel->text();
    if (!sentence && new_result)
        sentence = new_result->section(u'\n', 0, 0);
    if (!sentence)
        return;
    if (clipboard_check->looking()) {
        waiting_result = sentence;
        verdict_wait.start();
        return;
    }
    announcer->say(*sentence);
}

void MainWindow::verdict_told(const QString& sentence)
{
    verdict_wait.stop();
    if (waiting_result)
        announcer->say(with_verdict(*std::exchange(waiting_result, std::nullopt), sentence));
    else
        announcer->say(sentence);
}

void MainWindow::say_waiting_result()
{
    verdict_wait.stop();
    if (waiting_result)
        announcer->say(*std::exchange(waiting_result, std::nullopt));
}

void MainWindow::changeEvent(QEvent* event)
{
    // On Wayland only the focused window may read the clipboard: it may have changed meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        gate.run([this] { clipboard_check->look(); });
    QWidget::changeEvent(event);
}

// Ctrl+Tab and Ctrl+Shift+Tab move the focus from every control, as they do out of the input
// field, where Tab is a character. Qt leaves Tab with Ctrl to the control with the focus: the
// buttons and the drop-down box pass it on to here.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<bool> forwards = focus_key_forwards(*event)) {
        focusNextPrevChild(*forwards);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Nothing runs after "x" or the desktop's close, though it was asked for before; a digest
    // stops, and the program ends once it has returned.
    gate.stop_digest();
    gate.drop_waiting();
    QWidget::closeEvent(event);
}

void MainWindow::callbackfunc()
{
    hashtext->setFocus();
    combo->lineEdit()->deselect();
}

void MainWindow::set_path_line(const QString& text) { filelocationlabel->setText(text); }

void MainWindow::start_with(const StartRequest& request)
{
    if (!request.algorithm.isEmpty())
        combo->setCurrentIndex(combo->findText(request.algorithm));
    QMetaObject::invokeMethod(
        this,
        [this, file = request.file, unreadable = request.unreadable, reason = request.reason] {
            if (!reason.isEmpty()) {
                gate.run([this, unreadable, reason] {
                    set_info_line(unreadable_file_message(unreadable, reason));
                });
                return;
            }
            if (file.isEmpty())
                return;
            gate.run([this, file] { choose_file(file, fileloc, *this); });
            gate.run([this] { hashfile(*this, combo->currentText(), fileloc); });
        },
        Qt::QueuedConnection);
}

void MainWindow::file_digest_running(bool running)
{
    btnhashfile->setText(
        running ? layout::caption(layout::STOP) : layout::caption(layout::btnhashfile));
    if (!running)
        progressline->hide();
}

void MainWindow::show_progress(const QString& line, std::optional<int> percent)
{
    progressline->show_progress(line, percent);
}
