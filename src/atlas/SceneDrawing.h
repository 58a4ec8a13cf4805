// SPDX-License-Identifier: MIT
// A scene of the game as the atlas shows it: parsed with its diagnostics,
// its background found as the viewer finds it in a catalogue, and drawn
// twice by the viewer's own drawing, plain and with every overlay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "atlas/AtlasModel.h"
#include "catalogue/AssetSource.h"
#include "common/Input.h"
#include "render/ScenePicture.h"

namespace tharn {

// The files of an export's files/ folder as an AssetSource: a name is looked
// up in the catalogue (Catalogue::Find, as the viewer does) and the entry's
// extracted file is opened. Thread-safe: each Open opens a file of its own.
class ExtractedAssets final : public AssetSource {
public:
    // entries[i] is the export of catalogue.Entries()[i]; paths are below
    // output_prefix ("DIR/"). All three must outlive the source.
    ExtractedAssets(const Catalogue& catalogue, const std::vector<AtlasEntry>& entries, const std::string& output_prefix)
        : catalogue_(catalogue), entries_(entries), output_prefix_(output_prefix) {}
    OpenedAsset Open(std::string_view name) const override;

private:
    const Catalogue& catalogue_;
    const std::vector<AtlasEntry>& entries_;
    const std::string& output_prefix_;
};

// The longer side of a scene's thumbnail on the index, in pixels.
inline constexpr std::int32_t kSceneThumbnailSide = 160;

struct DrawnScene {
    AtlasScene scene;  // entry and page are left for the caller
    std::vector<std::uint8_t> background_png;  // all three empty when nothing was drawn
    std::vector<std::uint8_t> overlays_png;
    std::vector<std::uint8_t> thumbnail_png;  // the background by ShrinkRaster to kSceneThumbnailSide
};

// The overlay switches of the atlas's overlays picture: every "Draw all ..."
// box checked, no pointer pass.
OverlaySwitches AllOverlays();

// Parses the scene (shown names it in messages), loads its background from
// the source and draws it, and shrinks the background to its thumbnail. What fails is in scene.failure: the viewer's
// error box text for a scene or background that cannot be read, the
// conversion error of a numeral, a background without pixels. Failures of
// the system throw CheckedError.
DrawnScene DrawScene(Input& scene_input, const std::string& shown, const AssetSource& source);

}  // namespace tharn
