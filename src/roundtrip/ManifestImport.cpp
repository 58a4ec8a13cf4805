// SPDX-License-Identifier: MIT
// ImportManifest: a manifest and its PNGs back to the game file.
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <variant>

#include "common/PathNames.h"
#include "common/CheckedError.h"
#include "common/CountedNoun.h"
#include "common/FileInput.h"
#include "common/Limits.h"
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

// Reads and checks the manifest text, then hands it to a single-use object that picks the TT, COD
// or SS path by kind. Each path loads its PNGs through one loader, turns their colours back into
// palette indices, joins these with the bytes the manifest kept, and passes the encoded file to
// one saving step. A failure travels up as a refusal that pairs a reason with the file at fault,
// the manifest or a PNG, and ends in the outcome's failure. Saving comes last on every path, so a
// picture refused halfway leaves nothing written.
constexpr const char* kGiveTheManifest = "give the manifest, ";
constexpr const char* kSheetSuffix = ".sheet.json";
constexpr const char* kSheetManifestIs = "; the manifest to import is ";

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

// The text starts with a verb because the refusal carries the path separately. A TT kept at 64 x
// 64 whose PNG is 32 x 64 gives "is 32 x 64 pixels; the tt picture must stay 64 x 64".
std::string ChangedSizeReason(GameFileKind kind, std::int64_t width, std::int64_t height, std::int64_t kept_width,
                              std::int64_t kept_height) {
    return "is " + SizeText(width, height) + " pixels; the " + std::string(KindName(kind)) + " picture must stay " +
           SizeText(kept_width, kept_height);
}

namespace {

// One import: the manifest, the folder its PNGs lie in, and the target.
class Import {
public:
    // The folder is taken from the member, not from the parameter, which has already been moved
    // from by then.
    Import(std::string manifest_file, Manifest manifest, std::string target_folder)
        : manifest_file_(std::move(manifest_file)),
          folder_(FolderPart(manifest_file_)),
          manifest_(std::move(manifest)),
          target_folder_(std::move(target_folder)) {}

    // Call it once per object: the import steps move the kept byte vectors out of the manifest, so
    // a second run would find them gone.
    Result<void> Run();

private:
    // For reasons that lie in the manifest's own contents; what is wrong with a PNG is refused
    // with that PNG's path instead.
    Refusal AtManifest(std::string reason) const { return Refusal{std::move(reason), manifest_file_}; }

    // The decoded PNG of a name in "images". Its header is checked first:
    // a PNG of another size than the one given, or one larger than the
    // readers take, is refused for its size before a pixel is read, however
    // much memory its pixels would need.
    Result<DecodedPNG> LoadImage(const std::string& name, const std::optional<std::pair<std::int64_t, std::int64_t>>& size = {}) const {
        const std::string path = JoinPath(folder_, name);
        Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
        if (!opened) return Refusal{opened.Reason(), path};
        const std::unique_ptr<FileInput> input = std::move(opened).Value();
        const DecodedPNG header = DecodePNGHeader(*input);
        if (!header.Decoded()) return Refusal{header.reason, path};
        const std::int64_t width = header.header.width;
        const std::int64_t height = header.header.height;
        // Only TT and COD pass a size, since their picture may not change its dimensions. SS
        // frames pass none and may come back larger or smaller.
        if (size && (width != size->first || height != size->second))
            return Refusal{ChangedSizeReason(manifest_.kind, width, height, size->first, size->second), path};
        // With no size given, as for SS frames, this is the only limit on the picture, so it has
        // to stand before the full decode.
        if (!Limits::PictureFits(width, height))
            return Refusal{"is " + SizeText(width, height) + " pixels; " + kLargestPicture, path};
        DecodedPNG png = DecodePNG(*input);
        if (!png.Decoded()) return Refusal{png.reason, path};
        return png;
    }
    // The game file's bytes into the target folder as tharn export writes
    // its files: replaced once complete, never through a link at its name.
    // The folder is made only now that there is a file to write: a refused
    // import leaves no folder behind.
    Result<void> Save(const Result<std::vector<std::uint8_t>>& bytes) const {
        // Takes the encoder's result unopened, so that an encoding failure is refused here, before
        // the folder is made, and each caller can end in a single call.
        if (!bytes) return AtManifest(bytes.Reason());
        ExportFolderAt folder(target_folder_);
        if (Result<void> made = folder.Make(); !made) return made.Refused();
        const std::unique_ptr<FileOutput> output = folder.Create(manifest_.source);
        output->Write(bytes.Value());
        output->Close();
        return {};
    }
    // Dereferences the entry without a check: call it only for an image the manifest names, as
    // both the TT and COD paths and the frame import do after testing the entry.
    std::string ImagePath(std::size_t index) const { return JoinPath(folder_, *manifest_.images[index]); }

    // TT and COD: the one picture, checked against the manifest's size.
    Result<DecodedPNG> LoadPicture();
    // TT and COD: the size the manifest gives, held against the readers'
    // limits before anything is allocated for it.
    Result<void> CheckPictureSize() const {
        if (Limits::PictureFits(manifest_.width, manifest_.height)) return {};
        return AtManifest("gives a picture of " + SizeText(manifest_.width, manifest_.height) + " pixels; " +
                          kLargestPicture);
    }

    Result<void> ImportTT();
    Result<void> ImportCOD();
    Result<void> ImportSS();
    // Here image is the frame's place in the manifest's list, which counts through all sprite
    // blocks, while frame_index starts again at 0 in each block.
    Result<void> ImportFrame(SSSpriteFile& file, std::size_t block_index, std::size_t frame_index, std::size_t image);

    // Must stay declared before folder_: members are initialised in the order of declaration, and
    // folder_ is computed from this one.
    std::string manifest_file_;
    std::string folder_;
    Manifest manifest_;
    std::string target_folder_;
};

Result<DecodedPNG> Import::LoadPicture() {
    // Exactly one entry is required before anything calls front(), here and in the TT and COD
    // imports after this returns.
    if (manifest_.images.size() != 1)
        return AtManifest("\"images\" names " + Counted(manifest_.images.size(), "entry", "entries") +
                          "; a " + std::string(KindName(manifest_.kind)) + " file has one picture");
    const bool empty = manifest_.width == 0 || manifest_.height == 0;
    // Refuses the two mismatches in one test. A width of 0 with a PNG named gives true != false,
    // and 64 x 64 with no PNG gives false != true; the two matching cases compare equal and pass.
    if (empty != !manifest_.images.front())
        return AtManifest(empty ? "\"images\" names a PNG for a picture without pixels"
                                : "\"images\" names no PNG for a picture of " + SizeText(manifest_.width, manifest_.height));
    // A blank result stands for success without pixels. The callers test the manifest's entry
    // again and do not read indices from it.
    if (empty) return DecodedPNG{};
    return LoadImage(*manifest_.images.front(), std::pair<std::int64_t, std::int64_t>{manifest_.width, manifest_.height});
}

// The index of a pixel before the edit, from the runs of pixels whose index
// is not the lowest of their colour.
OriginalIndex IndexFromRuns(std::vector<IndexRun> runs) {
    // The binary search below works only on ascending offsets.
    std::sort(runs.begin(), runs.end(), [](const IndexRun& a, const IndexRun& b) { return a.offset < b.offset; });
    return [runs = std::move(runs)](std::size_t offset) {
        // Finds the first run that starts beyond the pixel; the one before it is then the last
        // that starts at or before the pixel, and the only one looked at.
        auto after = std::upper_bound(runs.begin(), runs.end(), offset,
                                      [](std::size_t at, const IndexRun& run) { return at < run.offset; });
        if (after == runs.begin()) return -1;
        const IndexRun& run = *(after - 1);
        // The subtraction cannot wrap, since this run starts at or before the offset. Comparing
        // the distance with the count also avoids the sum of offset and count, which could
        // overflow for large values.
        return offset - run.offset < run.count ? int{run.index} : -1;
    };
}

Result<void> Import::ImportTT() {
    if (Result<void> fits = CheckPictureSize(); !fits) return fits;
    TTImage image;
    image.Header = manifest_.tt_header;
    // The header is judged before the leftover size is computed from it and before its palette is
    // used.
    if (JudgeTTHeader(image.Header) != HeaderVerdict::kValid)
        return AtManifest("its TT header is not one the toolkit reads");
    // The leftovers go back into the tile records, so their count has to agree with what the
    // header's tiles leave unused; one byte more or less would not fit the records.
    if (manifest_.tile_leftovers.size() != TileLeftoverBytes(image.Header))
        return AtManifest("\"tt.tile_leftovers\" holds " + Counted(manifest_.tile_leftovers.size(), "byte", "bytes") +
                          "; the tiles leave " + std::to_string(TileLeftoverBytes(image.Header)) + " unused");
    Result<DecodedPNG> png = LoadPicture();
    if (!png) return png.Refused();
    // For a picture without pixels the index lookup is skipped and Pixels stays empty; the header,
    // leftovers and trailing bytes are still written.
    if (manifest_.images.front()) {
        // Scaling works on a copy. The header keeps the palette as stored, which is what must go
        // back into the file.
        TPalette scaled = image.Header.Palette;
        ScalePalette(scaled);
        // The runs settle pixels whose colour several entries share: without them such a pixel
        // would fall to the lowest index and the file would differ from the original even with no
        // edit.
        Result<std::vector<std::uint8_t>> indices =
            IndicesOfPNG(png.Value(), PNGPaletteOfScaled(scaled), IndexFromRuns(manifest_.not_lowest));
        if (!indices) return Refusal{indices.Reason(), ImagePath(0)};
        image.Pixels = std::move(indices).Value();
    }
    image.TileLeftovers = std::move(manifest_.tile_leftovers);
    image.Trailing = std::move(manifest_.trailing);
    // The encoded result goes straight to saving, so a reason from the encoder is reported against
    // the manifest.
    return Save(EncodeTT(image));
    return {};
}

Result<void> Import::ImportCOD() {
    if (Result<void> fits = CheckPictureSize(); !fits) return fits;
    Result<DecodedPNG> png = LoadPicture();
    if (!png) return png.Refused();
    std::vector<std::uint8_t> pixels;
    if (manifest_.images.front()) {
        // The flag decides how pixel values are read. With grey levels any PNG form will do, as
        // the value is the colour itself; the older form needs an indexed PNG, because the layer
        // palette repeats colours and a colour alone does not tell the index.
        Result<std::vector<std::uint8_t>> indices = manifest_.cod_grey_levels
                                                        ? GreyLevelsOfPNG(png.Value())
                                                        : IndicesOfIndexedPNG(png.Value(), LayerPNGPalette());
        if (!indices) return Refusal{indices.Reason(), ImagePath(0)};
        pixels = std::move(indices).Value();
    }
    Result<CODImage> image = BuildCODImage(static_cast<std::uint32_t>(manifest_.width),
                                           static_cast<std::uint32_t>(manifest_.height), std::move(pixels));
    // The PNG has passed its own checks by now, so a refusal at this point is laid to the
    // manifest.
    if (!image) return AtManifest(image.Reason());
    return Save(EncodeCOD(image.Value()));
    return {};
}

// One frame from its PNG: unchanged pixels keep the frame's packed bytes as
// they were; changed ones (a new size too) are packed anew.
Result<void> Import::ImportFrame(SSSpriteFile& file, std::size_t block_index, std::size_t frame_index, std::size_t image) {
    auto& block = std::get<SSSpriteBlock>(file.Blocks[block_index]);
    const SSFrame& frame = block.Frames()[frame_index];
    const auto frame_number = static_cast<std::int32_t>(frame_index);
    // A missing name is accepted only for a frame that is empty in the kept file. The reverse is
    // allowed: a PNG given for an empty frame brings it pixels.
    if (!manifest_.images[image]) {
        if (IsEmptyFrame(frame.Header)) return {};
        return AtManifest("\"images\" names no PNG for frame " + std::to_string(frame_index) + " of sprite block " +
                          std::to_string(block_index) + ", which has pixels");
    }
    Result<DecodedPNG> png = LoadImage(*manifest_.images[image]);
    if (!png) return png.Refused();
    const auto width = static_cast<std::int32_t>(png.Value().header.width);
    const auto height = static_cast<std::int32_t>(png.Value().header.height);
    // An empty frame never counts as the same size, whatever its header's dimensions say, so its
    // packed data is not decoded and the PNG's pixels are packed as new.
    const bool same_size = !IsEmptyFrame(frame.Header) && frame.Header.Width == width && frame.Header.Height == height;
    // The old pixels serve twice: as the earlier index of each pixel for shared colours, and as
    // the measure of whether anything changed.
    const TBuffer original = same_size ? DecodeFramePixels(frame.Header, frame.Packed, manifest_file_, frame_number) : TBuffer{};
    OriginalIndex before;
    // Captures the old pixels by reference, which holds because the function is used only within
    // this call. It is set only at equal size, where an offset means the same pixel before and
    // after; otherwise it stays empty and shared colours take their lowest index.
    if (same_size) before = [&original](std::size_t offset) { return int{original[offset]}; };
    Result<std::vector<std::uint8_t>> indices =
        IndicesOfPNG(png.Value(), PNGPaletteOfScaled(PaletteBefore(file, block_index)), before);
    if (!indices) return Refusal{indices.Reason(), ImagePath(image)};
    // Returning before the pixels are set is what keeps the original packed bytes. Packing the
    // same pixels again could give other bytes.
    if (same_size && indices.Value() == original) return {};
    if (Result<void> set = block.SetFramePixels(frame_index, width, height, indices.Value()); !set)
        return Refusal{set.Reason(), ImagePath(image)};
    return {};
}

Result<void> Import::ImportSS() {
    SSSpriteFile file;
    MemoryInput input(manifest_file_, std::move(manifest_.ss_file));
    if (ReadSSFile(input, file) != HeaderVerdict::kValid) return AtManifest("\"ss.file\" is not an SS file");
    std::size_t frames = 0;
    for (const SSBlock& block : file.Blocks)
        if (const auto* sprites = std::get_if<SSSpriteBlock>(&block)) frames += sprites->Frames().size();
    // Checked before the first frame is touched, so that the running image number below cannot go
    // past the end of the list.
    if (frames != manifest_.images.size())
        return AtManifest("\"images\" names " + Counted(manifest_.images.size(), "entry", "entries") +
                          "; the sprite file has " + Counted(frames, "frame", "frames"));
    // Runs on across blocks and is not reset. With sprite blocks of 2 and 3 frames, frame 0 of the
    // second block takes image 2.
    std::size_t image = 0;
    for (std::size_t b = 0; b < file.Blocks.size(); ++b) {
        const auto* sprites = std::get_if<SSSpriteBlock>(&file.Blocks[b]);
        // Other blocks have no PNGs and do not advance the image number; they stay in the file as
        // read and are encoded with it.
        if (sprites == nullptr) continue;
        const std::size_t count = sprites->Frames().size();
        for (std::size_t j = 0; j < count; ++j, ++image)
            if (Result<void> done = ImportFrame(file, b, j, image); !done) return done;
    }
    // Reached only when every frame was accepted, so one bad PNG keeps the whole sprite file from
    // being written.
    return Save(EncodeSS(file));
    return {};
}

Result<void> Import::Run() {
    switch (manifest_.kind) {
        case GameFileKind::kTT: return ImportTT();
        case GameFileKind::kCOD: return ImportCOD();
        case GameFileKind::kSS: return ImportSS();
        case GameFileKind::kScene:
        case GameFileKind::kHash:
        case GameFileKind::kOther: break;  // a manifest never names them (KindNamed)
    }
    return {};
}

// "out/hall.json" gives "hall.json"; a path without a separator is returned whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether a name ends so in any letter case: "HALL.PNG" is a PNG too.
bool EndsWithNoCase(const std::string& name, std::string_view ending) {
    // Keeps the index below from wrapping around for a name shorter than the ending.
    if (name.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
        char c = name[name.size() - ending.size() + i];
        // Only the name is lowered, and only A to Z, so the ending must be passed in lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i]) return false;
    }
    return true;
}

// A PNG of an export given where its manifest is wanted: the manifest of
// the same base name beside it, when there is one.
std::optional<std::string> ManifestBesidePNG(const std::string& file) {
    if (!EndsWithNoCase(file, ".png")) return std::nullopt;
    // Cuts the four characters of ".png": "hall.PNG" gives "hall.json".
    const std::string manifest = file.substr(0, file.size() - 4) + ".json";
    // The file is opened only to learn whether it can be read. If it cannot, the PNG goes on to be
    // read as a manifest and is refused there.
    if (!FileInput::OpenWithReason(manifest)) return std::nullopt;
    return manifest;
}

ImportOutcome Failed(const Refusal& refusal) {
    ImportOutcome outcome;
    outcome.failure = refusal;
    return outcome;
}

Result<Manifest> ReadManifest(const std::string& manifest_file) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(manifest_file);
    if (!opened) return Refusal{opened.Reason(), manifest_file};
    const std::unique_ptr<FileInput> input = std::move(opened).Value();
    // The size is held against the limit before a buffer of that size is allocated.
    if (input->Size() > kMaxManifestBytes)
        return Refusal{"manifest is larger than " + std::to_string(kMaxManifestBytes) + " bytes", manifest_file};
    // The string needs its full length first, because the read fills existing characters and does
    // not append.
    std::string text(input->Size(), '\0');
    input->ReadExact(text.data(), text.size());
    input->Close();
    Result<Manifest> manifest = ParseManifest(text);
    // Recognises the sheet refusal by its text, so the parser must return exactly this constant.
    // "hall.sheet.json" then leads to "hall.json" in the message; a sheet layout under another
    // name gets the plain reason below.
    if (!manifest && manifest.Reason() == kSheetLayout && EndsWithNoCase(manifest_file, kSheetSuffix))
        return Refusal{std::string(kSheetLayout) + kSheetManifestIs +
                           manifest_file.substr(0, manifest_file.size() - std::strlen(kSheetSuffix)) + ".json",
                       manifest_file};
    if (!manifest) return Refusal{manifest.Reason(), manifest_file};
    return std::move(manifest).Value();
}

}  // namespace

ImportOutcome ImportManifest(const std::string& manifest_file, const ImportOptions& options) {
    // Done before reading, so that someone who picks the PNG is told which file to give instead of
    // getting a complaint about JSON.
    if (const std::optional<std::string> beside = ManifestBesidePNG(manifest_file))
        return Failed(Refusal{kGiveTheManifest + *beside, manifest_file});
    Result<Manifest> manifest = ReadManifest(manifest_file);
    if (!manifest) return Failed(manifest.Refused());
    const std::string folder = options.output_folder.empty() ? FolderPart(manifest_file) : options.output_folder;
    // A copy, since the manifest is moved into the import below while the name is still needed for
    // the checks and the target path.
    const std::string source = manifest.Value().source;
    // The import reads these before it writes, but a game file named like
    // one of them would destroy what the next import needs.
    if (options.output_folder.empty()) {
        const auto& images = manifest.Value().images;
        if (source == FileNameOf(manifest_file) ||
            std::any_of(images.begin(), images.end(), [&](const auto& image) { return image && *image == source; }))
            return Failed(Refusal{"\"source\" names the manifest or one of its PNGs", manifest_file});
    }
    // This path is for the outcome only; saving joins the same folder and name by itself, so the
    // two must be kept in step.
    const std::string target = JoinPath(folder, source);
    Import import(manifest_file, std::move(manifest).Value(), folder);
    if (Result<void> done = import.Run(); !done) return Failed(done.Refused());
    ImportOutcome outcome;
    outcome.written = target;
    return outcome;
}

}  // namespace tharn
