// SPDX-License-Identifier: MIT
#pragma once

// The drop-down box of algorithm names, `combo`: editable, so that a name can be typed, and
// telling a choice from its open list apart from the other ways Qt reports an `activated` box.

#include <functional>

class QComboBox;
class QWidget;

// The editable drop-down box of algorithm names, in the table's sorted order, the default one
// chosen; not yet placed. Only a choice from its open list runs `on_choice`.
QComboBox* algorithm_box(QWidget* parent, std::function<void()> on_choice);
