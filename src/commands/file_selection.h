// SPDX-License-Identifier: MIT
#pragma once

class ResultDisplay;
class QString;
class QWidget;

// "open": asks for one existing file with the platform's open-file dialog (the desktop's own
// where Qt has one, Qt's widget dialog elsewhere), with Qt's default title, filter and folder,
// then selects what the dialog returned. A cancel returns the empty text, which clears the
// selection. The dialog opens no file it lists, and, once start-up has pointed Qt's settings
// files out of reach (keep_no_settings()), reads and writes no settings file.
void openfile(QWidget* parent, QString& fileloc, ResultDisplay& display);

// Makes `path` the selected file: `fileloc` keeps it whole, exactly as the platform gave it, and
// the path line shows it cut to 38 characters. The file itself is not opened here.
void choose_file(const QString& path, QString& fileloc, ResultDisplay& display);
