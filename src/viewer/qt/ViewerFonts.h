// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

namespace tharn {

// The windows' font: "MS Sans Serif", 11 pixels high, or the nearest sans
// serif font of like width that the system has.
QFont FormFont();

// The content window's text: "Courier New", 13 pixels high, or a like
// fixed-pitch font.
QFont MemoFont();

}  // namespace tharn
