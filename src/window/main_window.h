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
class ClipboardCheck;
class CopyNotice;
class MyTitleBar;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ResultBox;

// The one borderless 400 × 240 window. Every control sits at fixed window coordinates, and
// later controls lie above earlier ones. Every control runs its command through the window's one
// CommandGate.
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void callbackfunc();
    void show_new_result();
    void verdict_told(const QString& sentence);
    void say_waiting_result();

    CommandGate gate;
    QString fileloc; // the selected file's path as the platform gave it; empty when none
    MyTitleBar* title_bar;
    // The background panel. Its name hides QWidget::window() inside this class; the window
    // itself is `this`.
    QWidget* window;
    QPlainTextEdit* hashtext;
    QComboBox* combo;
    ResultBox* hashedresultbox;
    QLabel* filelocationlabel;
    QLabel* hashinfolabel;
    QLabel* copiedlabel;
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
