// SPDX-License-Identifier: MIT
// The manifest of an export: which game file the PNGs came from, which PNGs
// hold its pictures, and every byte of the file that the PNGs do not carry,
// so that an import gives the file back byte for byte. Stored as JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"
#include "formats/GameFileKind.h"
#include "formats/TTFormat.h"

namespace tharn {

// "tt", "cod" or "ss", as the manifest's "kind" names the three kinds it
// may hold; empty for every other kind.
std::string_view KindName(GameFileKind kind);

// A run of pixels whose index is not the lowest index of its colour in the
// picture's palette: where an edited PNG gives a colour that several
// entries share, the import gives those pixels their old index back.
struct IndexRun {
    std::uint64_t offset = 0;  // of the first pixel, row by row from the top
    std::uint64_t count = 0;
    std::uint8_t index = 0;

    bool operator==(const IndexRun&) const = default;
};

struct Manifest {
    GameFileKind kind = GameFileKind::kTT;
    // The original's file name, a plain name without a folder.
    std::string source;
    // PNG names beside the manifest, in file order; nothing for a picture
    // without pixels (an empty SS frame, a TT or COD of width or height 0).
    std::vector<std::optional<std::string>> images;

    // TT and COD: the picture's size.
    std::int32_t width = 0;
    std::int32_t height = 0;

    // TT: the header (Width and Height as above; the palette as stored),
    // the unused bytes of the tile records, the bytes after them, and the
    // pixels whose colour other entries share at a lower index, by offset.
    TTTHeader tt_header;
    std::vector<std::uint8_t> tile_leftovers;
    std::vector<std::uint8_t> trailing;
    std::vector<IndexRun> not_lowest;

    // COD: whether its PNG holds the values as grey levels (what the export
    // writes: every lossless re-save keeps them), or, in manifests written
    // before, as indices into layerdump's grey palette, whose colours repeat.
    bool cod_grey_levels = false;

    // SS: the whole file as it was. Its frames' packed data is what an
    // import keeps for every frame whose pixels did not change, and its
    // blocks give the palettes and everything the frames do not carry.
    std::vector<std::uint8_t> ss_file;
};

// The largest manifest an import reads. Its largest part is a sprite
// file's bytes in base64, and the game's sprite files are a few hundred KB:
// 16 MiB holds one of 12 MiB. The text is held as a JSON tree, which takes
// up to some 28 bytes a byte for short values, so each value is counted
// too: a million values (four a run of "not_lowest", one an image) are far
// more than an export writes, and keep the tree below about 100 MiB.
inline constexpr std::uint64_t kMaxManifestBytes = std::uint64_t{16} << 20;
inline constexpr std::size_t kMaxManifestValues = std::size_t{1} << 20;

// The JSON text, indented, ending with a line break.
std::string ManifestText(const Manifest& manifest);

// Reads a manifest's JSON text. Refused with a reason that names the key:
// text that is not JSON or nests deeper than a manifest does, a missing key
// or one of the wrong type, an unknown kind, a name in "images" or "source"
// that is not a plain file name (empty, ".", "..", or holding "/" or "\"),
// bytes that are not hex or base64, sizes outside their fields' range.
// The layout of a sprite sheet (`export --sheet`) is refused as
// kSheetLayout.
Result<Manifest> ParseManifest(std::string_view text);

// The refusal of a sprite sheet's JSON layout, which only an export writes.
inline constexpr std::string_view kSheetLayout = "is a sprite sheet's layout, which is export-only";

// A plain file name, which stays in its folder.
bool IsPlainFileName(std::string_view name);

}  // namespace tharn
