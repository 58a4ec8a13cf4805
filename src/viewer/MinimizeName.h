// SPDX-License-Identifier: MIT
// MinimizeName, the caption's rule for shortening a file name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tharn {

// How wide a text is drawn, in pixels.
using TextWidth = std::function<int(std::string_view text)>;

// The caption's shortening rule for a file name: its leading directories are
// replaced one at a time by ".../", then dropped altogether, until the text
// is at most limit wide; the shortest form (the bare name) is used when none
// fits. So /games/data/hall.def passes through /.../data/hall.def,
// /.../hall.def, .../hall.def and hall.def. Directories are separated by '/'.
std::string MinimizeName(std::string_view file_name, int limit, const TextWidth& text_width);

}  // namespace tharn
