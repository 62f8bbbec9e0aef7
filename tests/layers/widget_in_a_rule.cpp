// SPDX-License-Identifier: MIT
// Built only by the test that proves it cannot be: the rules' library gives no widget headers.
#include "rules/descriptions.h"

#include <QWidget>
