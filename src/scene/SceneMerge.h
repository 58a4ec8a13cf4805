// SPDX-License-Identifier: MIT
// The merge of several changed versions of one scene over the scene they
// were all made from, at the level of the model: field by field, hotspot by
// hotspot and, inside a hotspot, key by key. A value changed by one version
// (or set to one value by several) is taken; a value set to different
// values, and a hotspot removed by one version and changed by another, is a
// conflict, which a preferred version may decide.
//
// Which hotspot of a version is which of the base: hotspots keep their
// order, and one keeps its identity when it keeps its name; among those
// that did not, when it keeps its rectangle; among those that kept neither,
// by position where as many stand between the same neighbours in both. So a
// hotspot that one version moves and another renames is one hotspot, and a
// hotspot inserted in front of others does not make every later one
// "changed". A hotspot of a version that is none of the base's is an
// addition, placed where it stands among the base's; additions of several
// versions at one place are all kept, in the versions' order, an identical
// one only once.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "scene/DEFTypes.h"

namespace tharn {

// One version's part in a conflict: which version, and what it makes of
// the place ("\"peer\"", "removed").
struct SceneSideValue {
    std::size_t side = 0;
    std::string value;
};

// A place that versions set to different values: "frontscale", "rails",
// "hotspot 2 \"window\": verb", "hotspot 2 \"window\"" (removed by one,
// changed by another). base is the base's value there.
struct SceneConflict {
    std::string place;
    std::string base;
    std::vector<SceneSideValue> sides;
};

struct SceneMergeResult {
    // With conflicts, the conflicting places hold the base's value.
    TDEF merged;
    std::vector<SceneConflict> conflicts;
};

// Merges the versions (two or more, or one) over base. prefer names the
// version whose value a conflict takes where that version is one of the
// conflicting ones; a conflict among others stays one.
SceneMergeResult MergeScenes(const TDEF& base, std::span<const TDEF> versions,
                             std::optional<std::size_t> prefer = std::nullopt);

// What version changes of base, one short line a change, in the terms the
// merge uses ("hotspot 1 \"door\": moved by (+10, +0)", "hotspot 9 \"clock\"
// added", "frontscale: 100 -> 90"). Empty when it changes nothing.
std::vector<std::string> DescribeSceneChanges(const TDEF& base, const TDEF& version);

}  // namespace tharn
