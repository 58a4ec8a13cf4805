// SPDX-License-Identifier: MIT
// Two entry sets compared entry by entry: which names only one side has,
// which entries' bytes differ, and for those what changed in the terms of
// their format (a scene's model, a picture's palette and pixels, else where
// the bytes first differ).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Result.h"
#include "comparison/EntrySet.h"
#include "comparison/PictureComparison.h"
#include "comparison/SceneComparison.h"
#include "formats/GameFileKind.h"

namespace tharn {

enum class EntryChange { kAdded, kRemoved, kChanged };

// One picture of a changed TT, COD or SS entry that differs.
struct PictureChange {
    std::size_t block = 0;       // GamePicture's: the sprite block, counted from 0
    std::int32_t frame = -1;     // the frame in it; -1 for a TT's or COD's picture
    std::int32_t frame_count = 0;
    ListChange change = ListChange::kChanged;  // an SS frame only one side has is added or removed
    PictureDifference difference;
    // Only the colours of its block's palette changed, not its pixels.
    bool palette_only = false;
    std::string written;  // the difference picture written for it, if any
};

struct PaletteChange {
    std::size_t block = 0;  // the sprite block whose palette it is; 0 for a TT
    std::size_t entries = 0;
};

// The largest entry whose format is looked into; a larger one's change is
// told by its bytes alone. As much as a mod's entry may hold.
inline constexpr std::int64_t kMaxDescribedBytes = std::int64_t{128} << 20;

struct EntryDifference {
    std::string name;
    EntryChange change = EntryChange::kChanged;
    GameFileKind kind = GameFileKind::kOther;  // told by the name
    std::int64_t old_size = 0;  // of a removed or changed entry
    std::int64_t new_size = 0;  // of an added or changed entry
    std::uint64_t first_difference = 0;  // of a changed entry
    // A changed scene or picture read on both sides: what changed in it.
    std::optional<SceneDifference> scene;
    bool pictures_read = false;
    std::size_t sprite_blocks = 0;  // of the new side, for SS
    std::vector<PaletteChange> palettes;
    std::vector<PictureChange> pictures;
    // Why a changed scene or picture is told by its bytes alone: "B: not a
    // valid TT file". Empty for other kinds and for what was read.
    std::string not_read;
};

// A picture that differs, for a caller that draws it (tharn diff -o):
// called with both sides, an empty picture for a frame that one side does
// not hold; gives the path of what it wrote, or an empty text.
using ChangedPictureSink = std::function<std::string(const std::string& entry, const PictureChange& change,
                                                     const IndexedPicture& old_picture,
                                                     const IndexedPicture& new_picture)>;

struct ComparisonOptions {
    unsigned jobs = 1;  // entries whose bytes are compared at a time
    // How messages name the two sides (the command line's arguments).
    std::string old_label = "A";
    std::string new_label = "B";
    ChangedPictureSink changed_picture;  // optional
};

struct ComparisonCallbacks {
    // Each difference, in name order, as soon as it is known.
    std::function<void(EntryDifference)> difference;
    // Each entry that cannot be read on a side (its archive is missing, a
    // read fails), naming the side and the entry; the others go on.
    std::function<void(const Refusal&)> trouble;
};

// Compares every name of either set, on the calling thread and up to
// jobs - 1 more; the callbacks and the sink come on the calling thread.
void CompareEntrySets(const EntrySet& old_set, const EntrySet& new_set, const ComparisonOptions& options,
                      const ComparisonCallbacks& callbacks);

// What changed in one entry whose bytes differ (first_difference filled),
// told by the kind its name gives; for the tests and for callers that hold
// both sides' bytes.
EntryDifference DescribeChange(const std::string& name, const std::vector<std::uint8_t>& old_bytes,
                               const std::vector<std::uint8_t>& new_bytes, const ChangedPictureSink& changed_picture = {});

}  // namespace tharn
