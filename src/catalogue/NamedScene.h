// SPDX-License-Identifier: MIT
// The scene a user names beside a game (tharn scene render --game): an
// edited scene file on disk, or an entry of the game's archives.
#pragma once

#include <string>

#include "catalogue/Catalogue.h"
#include "common/Result.h"
#include "scene/DEFTypes.h"

namespace tharn {

// ParseDEF of the named scene into scene: the file at name when it is a
// regular file on disk, else the entry Catalogue::FindNamed gives. Refused
// with the viewer's box: "Could not open NAME." when neither is there (or
// the entry's archive is missing), "Error parsing NAME." for a scene that
// does not parse. A numeral that cannot be converted is a checked failure
// naming name.
Result<void> ReadNamedScene(const Catalogue& catalogue, const std::string& name, TDEF& scene);

}  // namespace tharn
