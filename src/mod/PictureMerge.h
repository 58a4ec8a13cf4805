// SPDX-License-Identifier: MIT
// The merge of several changed versions of one picture (TT, COD or SS) over
// the picture they were made from, pixel by pixel and palette entry by
// palette entry: a pixel changed by one version (or set to one value by
// several) is taken, one set to different values is a conflict. Everything
// else of the file (its size, its tiles' layout, its frames' sizes and
// header bytes, its other blocks) must be as the base has it in every
// version but one that a preference picks whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Result.h"
#include "formats/GameFileKind.h"
#include "mod/MergeConflict.h"

namespace tharn {

// The base and the versions of one picture, each read once, so that many
// merges of some of them (check's pairs) cost little.
class PictureVersions {
public:
    // Refused where one of them does not read as a picture of the kind: the
    // Refusal's file is its label ("the game" for the base).
    static Result<PictureVersions> Read(GameFileKind kind, const std::vector<std::uint8_t>& base,
                                        std::span<const std::vector<std::uint8_t>> versions,
                                        std::span<const std::string> labels);

    // Merges the versions named (indices into those read). With bytes
    // wanted, the merged file's bytes too (none where conflicts stay).
    // prefer is a version named whose values win its conflicts.
    EntryMerge Merge(std::span<const std::size_t> which, std::optional<std::size_t> prefer, bool bytes_wanted) const;

    // What version changes of the base, one short line a part.
    std::vector<std::string> Changes(std::size_t version) const;

    PictureVersions(PictureVersions&&) noexcept;
    PictureVersions& operator=(PictureVersions&&) noexcept;
    ~PictureVersions();

private:
    struct Pictures;
    explicit PictureVersions(std::unique_ptr<Pictures> pictures);
    std::unique_ptr<Pictures> pictures_;
};

}  // namespace tharn
