// SPDX-License-Identifier: MIT
#include "atlas/SceneDrawing.h"

#include <algorithm>
#include <optional>

#include "atlas/AtlasText.h"
#include "atlas/SceneStatus.h"
#include "render/SceneBackground.h"
#include "scene/SceneOpening.h"
#include "common/FileInput.h"
#include "formats/TTFormat.h"
#include "png/PNGEncoder.h"
#include "render/SceneMessages.h"
#include "render/ScenePicture.h"
#include "render/ShrinkRaster.h"
#include "scene/DEFParser.h"

namespace tharn {

namespace {

// Turns one scene of an export into its parsed form and three PNGs: the plain background, the
// overlays picture and the thumbnail. DrawScene parses, looks the background up through an
// AssetSource, takes its share of the budget, loads or borrows the pixels and draws. With
// ExtractedAssets as that source, names are resolved in the catalogue but bytes come from the
// extracted files. SharedBackgrounds lets scenes drawn at once use one raster and one encoded PNG,
// under one lock for the table and one per background.
constexpr const char* kNotExtracted = "the entry could not be extracted";
constexpr const char* kEmptyBackground = "the background has no pixels";

std::vector<std::uint8_t> PNGOf(const Raster& picture) {
    return EncodeTrueColorPNG(TrueColorPixels{picture.Width(), picture.Height(), picture.Data()});
}

}  // namespace

OpenedAsset ExtractedAssets::Open(std::string_view name) const {
    OpenedAsset opened;
    const std::optional<std::size_t> index = catalogue_.Find(name);
    if (!index) {
        opened.shown = GameText(name);
        opened.reason = "no entry of the catalogue has this name";
        return opened;
    }
    // Set before anything can fail, so a refusal below still carries the name of the entry that
    // was found.
    opened.shown = GameText(catalogue_.Entries()[*index].ShownName());
    const AtlasEntry& entry = entries_[*index];
    if (entry.file.empty()) {
        opened.reason = kNotExtracted;
        return opened;
    }
    Result<std::unique_ptr<FileInput>> input = FileInput::OpenWithReason(output_prefix_ + entry.file);
    if (input)
        opened.input = std::move(input).Value();
    else
        opened.reason = input.Reason();
    return opened;
}

OverlaySwitches AllOverlays() {
    OverlaySwitches switches;
    switches.draw_rails = true;
    switches.draw_hotspots = true;
    switches.draw_facings = true;
    switches.draw_feet = true;
    return switches;
}

std::uint64_t SceneDrawingBytes(std::int64_t width, std::int64_t height) {
    // A negative side counts as 0, since converted to unsigned it would become a huge size. For
    // 640 x 480, 307200 pixels times 13 bytes give 3993600.
    const auto pixels = static_cast<std::uint64_t>(std::max<std::int64_t>(width, 0)) *
                        static_cast<std::uint64_t>(std::max<std::int64_t>(height, 0));
    return pixels * (1 + 4 + 4 + 4);
}

std::shared_ptr<const SharedBackgrounds::Loaded> SharedBackgrounds::Get(const AssetSource& source,
                                                                        std::string_view artbase,
                                                                        const std::string& key) {
    std::shared_ptr<Slot> slot;
    {
        // This lock covers only the table and is released before the slot's is taken. A thread
        // loading one background thus does not hold up the others, and taking mutex_ again below,
        // with the slot locked, cannot deadlock.
        const std::lock_guard<std::mutex> lock(mutex_);
        std::shared_ptr<Slot>& found = slots_[key];
        if (!found) found = std::make_shared<Slot>();
        slot = found;
    }
    const std::lock_guard<std::mutex> lock(slot->mutex);
    // The slot holds a weak reference, so the pixels live only as long as a scene or last_ holds
    // them; after that the next call loads them again.
    std::shared_ptr<const Loaded> loaded = slot->loaded.lock();
    if (!loaded) {
        {
            // The last one is let go first, so that two large backgrounds are
            // not held at once for the sake of the next scene.
            const std::lock_guard<std::mutex> last(mutex_);
            last_.reset();
        }
        auto fresh = std::make_shared<Loaded>();
        fresh->loaded = LoadBackgroundAsset(source, artbase, fresh->raster);
        // A failed load is kept too, with an empty PNG rather than a null pointer, so threads
        // waiting on the slot get the same refusal.
        fresh->png = std::make_shared<const std::vector<std::uint8_t>>(
            fresh->loaded && !fresh->raster.Empty() ? PNGOf(fresh->raster) : std::vector<std::uint8_t>{});
        loaded = std::move(fresh);
        slot->loaded = loaded;
    }
    const std::lock_guard<std::mutex> last(mutex_);
    last_ = loaded;
    return loaded;
}

// Each early return leaves the PNGs empty and the reason in scene.failure; background_png then
// points to an empty vector, so callers can dereference it.
DrawnScene DrawScene(Input& scene_input, const std::string& shown, const AssetSource& source, MemoryBudget* budget,
                     SharedBackgrounds* backgrounds) {
    DrawnScene drawn;
    AtlasScene& scene = drawn.scene;
    try {
        const Result<void> read = ReadScene(scene_input, shown, scene.def, [&scene](std::string_view line) {
            scene.diagnostics.push_back(GameText(line));
        });
        scene.parsed = read.Ok();
        if (!scene.parsed) {
            scene.failure = read.Reason();
            return drawn;
        }
    } catch (const DEFConversionError& error) {
        scene.failure = error.what();
        return drawn;
    }
    for (const THotspot& hotspot : scene.def.hotspots) scene.status_parts.push_back(HotspotStatusPart(hotspot));
    // Opened for the name and the header only; the pixels are loaded separately below.
    const OpenedAsset probe = source.Open(BackgroundAssetName(scene.def.artbase));
    scene.background_name = probe.shown;
    std::optional<MemoryBudget::Share> share;
    TTTHeader header;
    // A header that fails the check takes no share, and the load below reports what is wrong. The
    // share is taken before Get, so none of its locks are held during a wait for memory.
    if (budget != nullptr && probe.input != nullptr && CheckTTHeader(*probe.input, header))
        share.emplace(budget->Take(SceneDrawingBytes(header.Width, header.Height)));
    std::shared_ptr<const SharedBackgrounds::Loaded> shared;
    Raster own;
    if (backgrounds != nullptr && probe.input != nullptr) {
        // The key is the name the source found, so artbases that lead to one entry share one load.
        // Without an input the branch below runs instead, for its refusal text.
        shared = backgrounds->Get(source, scene.def.artbase, probe.shown);
        if (!shared->loaded) {
            scene.failure = shared->loaded.Reason();
            return drawn;
        }
    } else if (const Result<void> loaded = LoadBackgroundAsset(source, scene.def.artbase, own); !loaded) {
        scene.failure = loaded.Reason();
        return drawn;
    }
    const Raster& background = shared ? shared->raster : own;
    if (background.Empty()) {
        scene.failure = kEmptyBackground;
        return drawn;
    }
    ScenePicture picture(scene.def, background);
    picture.MatchBackgroundSize();
    // The switches must be set before RedrawImage, which draws the picture encoded below.
    picture.Switches() = AllOverlays();
    picture.RedrawImage();
    scene.width = background.Width();
    scene.height = background.Height();
    drawn.background_png = shared ? shared->png : std::make_shared<const std::vector<std::uint8_t>>(PNGOf(background));
    drawn.overlays_png = PNGOf(picture.Picture());
    const Raster thumbnail = ShrinkRaster(background, kSceneThumbnailSide);
    scene.thumbnail_width = thumbnail.Width();
    scene.thumbnail_height = thumbnail.Height();
    drawn.thumbnail_png = PNGOf(thumbnail);
    return drawn;
}

}  // namespace tharn
