// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/selection_read.h"

#include <memory>

// The CLIPBOARD selection read over a connection of its own to the X server of $DISPLAY; nothing
// when that server does not take the connection.
std::unique_ptr<SelectionRead> open_x11_selection();
