// SPDX-License-Identifier: MIT
// What the Python picture objects hold: a model of the core and the name
// messages give it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/CODFormat.h"
#include "formats/SSModel.h"
#include "formats/TTFormat.h"

namespace tharn::python {

struct TTModel {
    std::string name;
    TTImage image;
};

struct CODModel {
    std::string name;
    CODImage image;
};

// An SS file and the pixels of its frames, decoded once when it is read:
// pixels[b][j] are those of frame j of Blocks[b] (none for a block that is
// no sprite block), sizes[b][j] their width and height. Each frame's
// pixels are held by a shared pointer that its NumPy views share too, so a
// view outlives the frame's taking new pixels.
struct SSModel {
    std::string name;
    SSSpriteFile file;
    std::vector<std::vector<std::shared_ptr<TBuffer>>> pixels;
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> sizes;
};

}  // namespace tharn::python
