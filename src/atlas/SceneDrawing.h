// SPDX-License-Identifier: MIT
// A scene of the game as the atlas shows it: parsed with its diagnostics,
// its background found as the viewer finds it in a catalogue, and drawn
// twice by the viewer's own drawing, plain and with every overlay.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "atlas/AtlasModel.h"
#include "catalogue/AssetSource.h"
#include "common/Input.h"
#include "common/MemoryBudget.h"
#include "render/Raster.h"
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
    // All three empty when nothing was drawn; the background's is shared by the
    // scenes drawn over it.
    std::shared_ptr<const std::vector<std::uint8_t>> background_png = std::make_shared<const std::vector<std::uint8_t>>();
    std::vector<std::uint8_t> overlays_png;
    std::vector<std::uint8_t> thumbnail_png;  // the background by ShrinkRaster to kSceneThumbnailSide
};

// The backgrounds of the scenes being drawn, each read once and shared, with
// its PNG, by every scene drawn over it while it is held: by a scene being
// drawn, or as the last one read (scenes over one background mostly follow
// each other). Thread-safe: a background that one thread reads, another
// waits for instead of reading it too.
class SharedBackgrounds {
public:
    struct Loaded {
        Result<void> loaded;
        Raster raster;
        std::shared_ptr<const std::vector<std::uint8_t>> png;
    };
    // The background of artbase from the source; key names the file it is
    // read from (the same key, the same background).
    std::shared_ptr<const Loaded> Get(const AssetSource& source, std::string_view artbase, const std::string& key);

private:
    struct Slot {
        std::mutex mutex;
        std::weak_ptr<const Loaded> loaded;
    };
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Slot>> slots_;
    std::shared_ptr<const Loaded> last_;
};

// The overlay switches of the atlas's overlays picture: every "Draw all ..."
// box checked, no pointer pass.
OverlaySwitches AllOverlays();

// What drawing a scene over a background of width x height pixels holds at
// once: the background's indices while it loads, its raster, the overlays'
// raster and a PNG's rows.
std::uint64_t SceneDrawingBytes(std::int64_t width, std::int64_t height);

// Parses the scene (shown names it in messages), loads its background from
// the source and draws it, and shrinks the background to its thumbnail. What fails is in scene.failure: the viewer's
// error box text for a scene or background that cannot be read, the
// conversion error of a numeral, a background without pixels. Failures of
// the system throw CheckedError. With a budget, SceneDrawingBytes of the
// background's size are taken from it, once its header is read and before
// its pixels are, until the scene is drawn.
// With backgrounds, the background is taken from there.
DrawnScene DrawScene(Input& scene_input, const std::string& shown, const AssetSource& source,
                     MemoryBudget* budget = nullptr, SharedBackgrounds* backgrounds = nullptr);

}  // namespace tharn
