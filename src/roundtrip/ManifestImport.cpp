// SPDX-License-Identifier: MIT
// ImportManifest: a manifest and its PNGs back to the game file.
#include <algorithm>
#include <variant>

#include "common/PathNames.h"
#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/MemoryInput.h"
#include "common/PathSeparators.h"
#include "formats/CODWriter.h"
#include "formats/SSReader.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"
#include "png/PNGDecoder.h"
#include "roundtrip/ExportNames.h"
#include "roundtrip/PictureColours.h"
#include "roundtrip/RoundTrip.h"

namespace tharn {

namespace {

// A step of the import that either gives its value or names the file at
// fault and why.
template <typename T>
struct Step {
    std::optional<T> value;
    std::optional<FileFailure> failure;

    Step(T v) : value(std::move(v)) {}
    Step(FileFailure f) : failure(std::move(f)) {}
    bool Ok() const { return value.has_value(); }
};

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// One import: the manifest, the folder its PNGs lie in, and the target.
class Import {
public:
    Import(std::string manifest_file, Manifest manifest)
        : manifest_file_(std::move(manifest_file)), folder_(FolderPart(manifest_file_)), manifest_(std::move(manifest)) {}

    Step<bool> Run(const std::string& target);

private:
    FileFailure AtManifest(std::string reason) const { return FileFailure{manifest_file_, std::move(reason)}; }

    // The decoded PNG of images[index], which must be there.
    Step<DecodedPNG> LoadImage(const std::string& name) const {
        const std::string path = JoinPath(folder_, name);
        Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
        if (!opened) return FileFailure{path, opened.Reason()};
        const std::unique_ptr<FileInput> input = std::move(opened).Value();
        DecodedPNG png = DecodePNG(*input);
        if (!png.Decoded()) return FileFailure{path, png.reason};
        return png;
    }
    std::string ImagePath(std::size_t index) const { return JoinPath(folder_, *manifest_.images[index]); }

    // TT and COD: the one picture, checked against the manifest's size.
    Step<DecodedPNG> LoadPicture();

    Step<bool> ImportTT(const std::string& target);
    Step<bool> ImportCOD(const std::string& target);
    Step<bool> ImportSS(const std::string& target);
    Step<bool> ImportFrame(SSSpriteFile& file, std::size_t block_index, std::size_t frame_index, std::size_t image);

    std::string manifest_file_;
    std::string folder_;
    Manifest manifest_;
};

Step<DecodedPNG> Import::LoadPicture() {
    if (manifest_.images.size() != 1)
        return AtManifest("\"images\" names " + std::to_string(manifest_.images.size()) +
                          " entries; a " + std::string(KindName(manifest_.kind)) + " file has one picture");
    const bool empty = manifest_.width == 0 || manifest_.height == 0;
    if (empty != !manifest_.images.front())
        return AtManifest(empty ? "\"images\" names a PNG for a picture without pixels"
                                : "\"images\" names no PNG for a picture of " + SizeText(manifest_.width, manifest_.height));
    if (empty) return DecodedPNG{};
    Step<DecodedPNG> png = LoadImage(*manifest_.images.front());
    if (!png.Ok()) return png;
    const PNGHeader& header = png.value->header;
    if (header.width != static_cast<std::uint32_t>(manifest_.width) ||
        header.height != static_cast<std::uint32_t>(manifest_.height))
        return FileFailure{ImagePath(0), "is " + SizeText(header.width, header.height) + " pixels; the " +
                                             std::string(KindName(manifest_.kind)) + " picture must stay " +
                                             SizeText(manifest_.width, manifest_.height)};
    return png;
}

// The index of a pixel before the edit, from the runs of pixels whose index
// is not the lowest of their colour.
OriginalIndex IndexFromRuns(std::vector<IndexRun> runs) {
    std::sort(runs.begin(), runs.end(), [](const IndexRun& a, const IndexRun& b) { return a.offset < b.offset; });
    return [runs = std::move(runs)](std::size_t offset) {
        auto after = std::upper_bound(runs.begin(), runs.end(), offset,
                                      [](std::size_t at, const IndexRun& run) { return at < run.offset; });
        if (after == runs.begin()) return -1;
        const IndexRun& run = *(after - 1);
        return offset - run.offset < run.count ? int{run.index} : -1;
    };
}

Step<bool> Import::ImportTT(const std::string& target) {
    TTImage image;
    image.Header = manifest_.tt_header;
    if (JudgeTTHeader(image.Header) != HeaderVerdict::kValid)
        return AtManifest("its TT header is not one the toolkit reads");
    if (manifest_.tile_leftovers.size() != TileLeftoverBytes(image.Header))
        return AtManifest("\"tt.tile_leftovers\" holds " + std::to_string(manifest_.tile_leftovers.size()) +
                          " bytes; the tiles leave " + std::to_string(TileLeftoverBytes(image.Header)) + " unused");
    Step<DecodedPNG> png = LoadPicture();
    if (!png.Ok()) return *png.failure;
    if (manifest_.images.front()) {
        TPalette scaled = image.Header.Palette;
        ScalePalette(scaled);
        Result<std::vector<std::uint8_t>> indices =
            IndicesOfPNG(*png.value, PNGPaletteOfScaled(scaled), IndexFromRuns(manifest_.not_lowest));
        if (!indices) return FileFailure{ImagePath(0), indices.Reason()};
        image.Pixels = std::move(indices).Value();
    }
    image.TileLeftovers = std::move(manifest_.tile_leftovers);
    image.Trailing = std::move(manifest_.trailing);
    if (Result<void> saved = SaveTT(target, image); !saved) return AtManifest(saved.Reason());
    return true;
}

Step<bool> Import::ImportCOD(const std::string& target) {
    Step<DecodedPNG> png = LoadPicture();
    if (!png.Ok()) return *png.failure;
    std::vector<std::uint8_t> pixels;
    if (manifest_.images.front()) {
        Result<std::vector<std::uint8_t>> indices = IndicesOfIndexedPNG(*png.value, LayerPNGPalette());
        if (!indices) return FileFailure{ImagePath(0), indices.Reason()};
        pixels = std::move(indices).Value();
    }
    Result<CODImage> image = BuildCODImage(static_cast<std::uint32_t>(manifest_.width),
                                           static_cast<std::uint32_t>(manifest_.height), std::move(pixels));
    if (!image) return AtManifest(image.Reason());
    if (Result<void> saved = SaveCOD(target, image.Value()); !saved) return AtManifest(saved.Reason());
    return true;
}

// One frame from its PNG: unchanged pixels keep the frame's packed bytes as
// they were; changed ones (a new size too) are packed anew.
Step<bool> Import::ImportFrame(SSSpriteFile& file, std::size_t block_index, std::size_t frame_index, std::size_t image) {
    auto& block = std::get<SSSpriteBlock>(file.Blocks[block_index]);
    const SSFrame& frame = block.Frames()[frame_index];
    const auto frame_number = static_cast<std::int32_t>(frame_index);
    if (!manifest_.images[image]) {
        if (IsEmptyFrame(frame.Header)) return true;
        return AtManifest("\"images\" names no PNG for frame " + std::to_string(frame_index) + " of sprite block " +
                          std::to_string(block_index) + ", which has pixels");
    }
    Step<DecodedPNG> png = LoadImage(*manifest_.images[image]);
    if (!png.Ok()) return *png.failure;
    const auto width = static_cast<std::int32_t>(png.value->header.width);
    const auto height = static_cast<std::int32_t>(png.value->header.height);
    const bool same_size = !IsEmptyFrame(frame.Header) && frame.Header.Width == width && frame.Header.Height == height;
    const TBuffer original = same_size ? DecodeFramePixels(frame.Header, frame.Packed, manifest_file_, frame_number) : TBuffer{};
    OriginalIndex before;
    if (same_size) before = [&original](std::size_t offset) { return int{original[offset]}; };
    Result<std::vector<std::uint8_t>> indices =
        IndicesOfPNG(*png.value, PNGPaletteOfScaled(PaletteBefore(file, block_index)), before);
    if (!indices) return FileFailure{ImagePath(image), indices.Reason()};
    if (same_size && indices.Value() == original) return true;
    if (Result<void> set = block.SetFramePixels(frame_index, width, height, indices.Value()); !set)
        return FileFailure{ImagePath(image), set.Reason()};
    return true;
}

Step<bool> Import::ImportSS(const std::string& target) {
    SSSpriteFile file;
    MemoryInput input(manifest_file_, std::move(manifest_.ss_file));
    if (ReadSSFile(input, file) != HeaderVerdict::kValid) return AtManifest("\"ss.file\" is not an SS file");
    std::size_t frames = 0;
    for (const SSBlock& block : file.Blocks)
        if (const auto* sprites = std::get_if<SSSpriteBlock>(&block)) frames += sprites->Frames().size();
    if (frames != manifest_.images.size())
        return AtManifest("\"images\" names " + std::to_string(manifest_.images.size()) + " entries; the sprite file has " +
                          std::to_string(frames) + " frames");
    std::size_t image = 0;
    for (std::size_t b = 0; b < file.Blocks.size(); ++b) {
        const auto* sprites = std::get_if<SSSpriteBlock>(&file.Blocks[b]);
        if (sprites == nullptr) continue;
        const std::size_t count = sprites->Frames().size();
        for (std::size_t j = 0; j < count; ++j, ++image)
            if (Step<bool> done = ImportFrame(file, b, j, image); !done.Ok()) return done;
    }
    if (Result<void> saved = SaveSS(target, file); !saved) return AtManifest(saved.Reason());
    return true;
}

Step<bool> Import::Run(const std::string& target) {
    switch (manifest_.kind) {
        case GameFileKind::kTT: return ImportTT(target);
        case GameFileKind::kCOD: return ImportCOD(target);
        case GameFileKind::kSS: return ImportSS(target);
        case GameFileKind::kScene:
        case GameFileKind::kHash:
        case GameFileKind::kOther: break;  // a manifest never names them (KindNamed)
    }
    return true;
}

ImportOutcome Failed(FileFailure failure) {
    ImportOutcome outcome;
    outcome.failure = std::move(failure);
    return outcome;
}

Step<Manifest> ReadManifest(const std::string& manifest_file) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(manifest_file);
    if (!opened) return FileFailure{manifest_file, opened.Reason()};
    const std::unique_ptr<FileInput> input = std::move(opened).Value();
    if (input->Size() > kMaxManifestBytes)
        return FileFailure{manifest_file, "manifest is larger than " + std::to_string(kMaxManifestBytes) + " bytes"};
    std::string text(input->Size(), '\0');
    input->ReadExact(text.data(), text.size());
    input->Close();
    Result<Manifest> manifest = ParseManifest(text);
    if (!manifest) return FileFailure{manifest_file, manifest.Reason()};
    return std::move(manifest).Value();
}

}  // namespace

ImportOutcome ImportManifest(const std::string& manifest_file, const ImportOptions& options) {
    Step<Manifest> manifest = ReadManifest(manifest_file);
    if (!manifest.Ok()) return Failed(*manifest.failure);
    const std::string folder = options.output_folder.empty() ? FolderPart(manifest_file) : options.output_folder;
    const std::string source = manifest.value->source;
    // The import reads these before it writes, but a game file named like
    // one of them would destroy what the next import needs.
    if (options.output_folder.empty()) {
        const auto& images = manifest.value->images;
        if (source == FileNameOf(manifest_file) ||
            std::any_of(images.begin(), images.end(), [&](const auto& image) { return image && *image == source; }))
            return Failed(FileFailure{manifest_file, "\"source\" names the manifest or one of its PNGs"});
    }
    if (const int error = MakeFolders(folder); error != 0)
        return Failed(FileFailure{folder, "cannot create folder: " + SystemReason(error)});
    const std::string target = JoinPath(folder, source);
    Import import(manifest_file, std::move(*manifest.value));
    if (Step<bool> done = import.Run(target); !done.Ok()) return Failed(*done.failure);
    ImportOutcome outcome;
    outcome.written = target;
    return outcome;
}

}  // namespace tharn
