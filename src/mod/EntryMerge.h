// SPDX-License-Identifier: MIT
// The versions of one entry that several mods change (or that a mod and a
// new version of the game change): the game's bytes, the base, and each
// version's new bytes, read once by the entry's kind, then merged in any
// subset. A scene is merged three ways over its model (scene/SceneMerge.h)
// and written with the scene writer; a TT, COD or SS picture pixel by pixel
// (mod/PictureMerge.h); any other entry only where the versions give the
// same bytes. Versions that give the same bytes are one version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Result.h"
#include "mod/MergeConflict.h"

namespace tharn {

class EntryVersions {
public:
    // name is the entry's stored name: its extension gives the kind (or,
    // where it tells nothing, the base's first bytes). labels name the
    // versions (a mod's path). Refused where the base or a version does not
    // read as its kind: the Refusal's file is the label of the one at fault
    // ("the game" for the base), its reason says what failed.
    static Result<EntryVersions> Read(const std::string& name, std::vector<std::uint8_t> base,
                                      std::vector<std::vector<std::uint8_t>> versions, std::vector<std::string> labels);

    // Merges the versions named (indices into those read; all of them when
    // empty). prefer, a version, wins the conflicts it takes part in. With
    // bytes_wanted the merged bytes are made (check needs only the
    // conflicts).
    EntryMerge Merge(std::span<const std::size_t> which, std::optional<std::size_t> prefer, bool bytes_wanted) const;

    // What version changes of the base, one short line a change (UTF-8).
    std::vector<std::string> Changes(std::size_t version) const;

    const std::vector<std::uint8_t>& VersionBytes(std::size_t version) const;
    std::size_t Count() const;

    EntryVersions(EntryVersions&&) noexcept;
    EntryVersions& operator=(EntryVersions&&) noexcept;
    ~EntryVersions();

private:
    struct Versions;
    explicit EntryVersions(std::unique_ptr<Versions> versions);
    std::unique_ptr<Versions> versions_;
};

}  // namespace tharn
