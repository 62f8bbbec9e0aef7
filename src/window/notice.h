// SPDX-License-Identifier: MIT
#pragma once

// The window's notices: labels that tell something as they show, such as "Copied to clipboard".
// To a screen reader each is a notification, which Orca speaks, with its accessible name, when
// it becomes visible.

class QLabel;
class QString;

// Makes `line`, a label that has no text yet, a notice that says `text`, hidden until it is
// shown. Marked before it has a text, the label has Qt ask for its accessible interface once for
// all, as a notification's.
QLabel* notice(QLabel* line, const QString& text);
