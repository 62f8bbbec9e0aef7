// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/selection_read.h"

#include <memory>

// The selection read over Qt's own Wayland connection; nothing when Qt does not hand it out.
std::unique_ptr<SelectionRead> open_wayland_selection();
