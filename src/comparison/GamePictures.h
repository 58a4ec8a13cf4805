// SPDX-License-Identifier: MIT
// A TT, COD or SS file as the pictures a comparison looks at: the TT's or
// the COD's one picture, an SS file's frames one by one, and the palettes
// as the file stores them. Read through the formats' own readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Palette.h"
#include "common/Result.h"
#include "comparison/PictureComparison.h"
#include "formats/GameFileKind.h"

namespace tharn {

// One picture of a file: for an SS frame, its sprite block (counted from 0
// among the file's sprite blocks) and its number in the block (from 0, as
// spritedump counts); frame is -1 for the one picture of a TT or COD file.
struct GamePicture {
    std::size_t block = 0;
    std::int32_t frame = -1;
    std::int32_t frame_count = 0;  // of its block
    IndexedPicture picture;
};

struct GamePictures {
    std::vector<GamePicture> pictures;
    // As stored (6-bit components): a TT's one palette, an SS file's palette
    // for each sprite block (that of the last palette block before it); none
    // for a COD layer, whose grey palette is the same in every file.
    std::vector<TPalette> stored_palettes;
};

// The most pixels a file's pictures may hold together for a comparison:
// a hostile sprite file can ask for 255 pixels a byte of its data.
inline constexpr std::uint64_t kMaxComparedPixels = std::uint64_t{1} << 28;

// The file's pictures, read as the kind says (kTT, kCOD or kSS). Refused:
// a file that is not of the kind (the kind's own words: "not a valid TT
// file"), one whose header is beyond the toolkit's limits, one whose data
// end early or break the format (the reader's reason), and pictures of more
// than kMaxComparedPixels. name is what the readers' reasons call the file.
Result<GamePictures> ReadGamePictures(GameFileKind kind, const std::vector<std::uint8_t>& bytes, const std::string& name);

}  // namespace tharn
