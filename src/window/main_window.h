// SPDX-License-Identifier: MIT
#pragma once

#include "commands/command_gate.h"
#include "commands/result_display.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class Announcer;
struct StartRequest;
class ClipboardCheck;
class CopyNotice;
class MyTitleBar;
class ProgressLine;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ResultBox;

// The one borderless 400 × 240 window. Every control sits at fixed window coordinates, and
// later controls lie above earlier ones. Every control runs its command through the window's one
// CommandGate. Its objectName is `root`.
class MainWindow : public QWidget, public ResultDisplay {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    void set_result_text(const QString& text) override;
    void set_info_line(const QString& text) override;
    void set_path_line(const QString& text) override;
    void spoken_as(const QString& sentence) override;
    void digest_shown(
        const QString& algorithm, const QString& digest, const QString& path) override;
    void file_digest_running(bool running) override;
    void show_progress(const QString& line, std::optional<int> percent) override;

    // What the command line asked for: its algorithm in the algorithm box at once; then, once
    // the event loop runs, its file chosen as "open" chooses one and digested as "Kivo file"
    // digests it, each a command of its own, or else why it cannot be, on the info line.
    void start_with(const StartRequest& request);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // After a choice from the algorithm list: the focus back to the input field, and the chosen
    // name left unselected.
    void callbackfunc();
    void show_new_result();
    void verdict_told(const QString& sentence);
    void say_waiting_result();

    CommandGate gate; // runs each control's command, one at a time, each to completion
    QString fileloc; // the selected file's path as the platform gave it; empty when none
    MyTitleBar* title_bar; // the window's own title bar, with "?" and "x"
    // The background panel. Its name hides QWidget::window() inside this class; the window
    // itself is `this`.
    QWidget* window;
    QPlainTextEdit* hashtext; // the input field: the text that "Kivo text" digests
    QComboBox* combo; // the algorithm box: the name of the algorithm that digests
    QPushButton* btnhashfile; // "Kivo file", which reads "Stop" while a file is digested
    ResultBox* hashedresultbox; // the result box: the digest or a message; a press copies it
    QLabel* filelocationlabel; // the path line, beside "File: "
    QLabel* hashinfolabel; // the info line: hidden until a command writes it (set_info_line)
    ProgressLine* progressline; // over the info line while a file is digested
    QLabel* copiedlabel; // the "Copied to clipboard" notice
    std::unique_ptr<CopyNotice> copy_notice;
    std::unique_ptr<ClipboardCheck> clipboard_check;
    bool copying = false; // while the result box puts its text on the clipboard
    Announcer* announcer;
    // What the running command has shown, told once it has run: the result box's new text, what
    // a screen reader is to hear of it where that is more than it shows, and whether the info
    // line was written.
    std::optional<QString> new_result;
    std::optional<QString> new_spoken;
    bool new_info_line = false;
    QString shown_digest; // the digest the result box shows; empty when it shows something else
    // A result's sentence waits this long for the clipboard's verdict, to be said with it.
    static constexpr std::chrono::milliseconds VERDICT_WAIT { 250 };
    QTimer verdict_wait;
    std::optional<QString> waiting_result;
};
