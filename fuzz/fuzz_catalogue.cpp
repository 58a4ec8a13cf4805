// SPDX-License-Identifier: MIT
// The game browser over a hostile hash file: the input is the hash file, the
// sample game's archives lie beside it, and every entry it names is opened
// and previewed as its kind (a few frames of each sprite file).
#include <filesystem>

#include "FuzzSupport.h"
#include "catalogue/Catalogue.h"
#include "common/CheckedError.h"
#include "viewer/CatalogueTree.h"
#include "viewer/EntryPreview.h"

namespace {

constexpr std::size_t kFramesPerSprite = 4;

void PlaceArchives() {
    static const bool placed = [] {
        for (const char* archive : {"GLOBAL.HAG", "ROOMS.HAG"})
            std::filesystem::copy_file(std::filesystem::path(THARN_SOURCE_DIR) / "samples" / archive,
                                       std::filesystem::path(tharn::fuzz::WorkDirectory()) / archive,
                                       std::filesystem::copy_options::overwrite_existing);
        return true;
    }();
    (void)placed;
}

void PreviewEntry(const tharn::Catalogue& catalogue, std::size_t index) {
    tharn::Result<std::unique_ptr<tharn::Input>> opened = catalogue.OpenEntry(index);
    if (!opened) return;
    const std::unique_ptr<tharn::Input> input = std::move(opened).Value();
    tharn::EntryPreview preview;
    if (!preview.Read(*input, catalogue.Entries()[index].kind).empty()) return;
    tharn::Raster picture;
    for (std::size_t frame = 0; frame < std::min(preview.FrameCount(), kFramesPerSprite); ++frame)
        preview.DrawFrame(frame, picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlaceArchives();
    const std::string path = tharn::fuzz::WriteInputFile("game.has", data, size);
    try {
        tharn::Result<tharn::Catalogue> opened = tharn::Catalogue::Open(path);
        if (!opened) return 0;
        const tharn::CatalogueTree tree(opened.Value());
        for (std::size_t index = 0; index < opened.Value().Entries().size(); ++index) {
            try {
                PreviewEntry(opened.Value(), index);
            } catch (const tharn::CheckedError&) {
                // The preview shows the failure; browsing goes on.
            }
        }
    } catch (const tharn::CheckedError&) {
        // A hash file that ends within its table: the window shows the report.
    }
    return 0;
}
