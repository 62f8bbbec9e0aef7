// SPDX-License-Identifier: MIT
#pragma once

class QString;
class QWidget;

// "open": asks for one existing file with the platform's open-file dialog (the desktop's own
// where Qt has one, Qt's widget dialog elsewhere), with Qt's default title, filter and folder.
// Returns the path exactly as the dialog gave it, or the empty text when the user cancels.
QString openfile(QWidget* parent);
