// SPDX-License-Identifier: MIT
// ExportGameFile: a TT, COD or SS file to PNGs and its manifest.
#include <algorithm>
#include <variant>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/FileOutput.h"
#include "common/MemoryInput.h"
#include "common/PathSeparators.h"
#include "formats/CODFormat.h"
#include "formats/SSReader.h"
#include "formats/TTFormat.h"
#include "png/PNGEncoder.h"
#include "roundtrip/ExportClaims.h"
#include "roundtrip/ExportNames.h"
#include "roundtrip/PictureColours.h"
#include "roundtrip/RoundTrip.h"
#include "roundtrip/SpriteSheet.h"

namespace tharn {

namespace {

// The refusal of a file whose export would land on another file's, which
// it names.
constexpr const char* kExportWouldOverwrite = "its export would overwrite that of ";
constexpr const char* kTooLarge = "too large: beyond the toolkit's limits for its kind";

// Where an export writes, and what it has written so far.
class ExportTarget {
public:
    ExportTarget(std::string folder, std::string base) : folder_(std::move(folder)), base_(std::move(base)) {}

    const std::string& Base() const { return base_; }
    std::string PathOf(const std::string& name) const { return InFolder(folder_, name); }
    void WritePNG(const std::string& name, std::int32_t width, std::int32_t height,
                  const std::vector<std::uint8_t>& indices, const PNGPalette& palette) {
        SaveIndexedPNG(PathOf(name), IndexedPNGImage{width, height, indices, palette});
        written_.push_back(PathOf(name));
    }
    void WriteText(const std::string& name, const std::string& text) {
        const std::unique_ptr<FileOutput> output = FileOutput::Create(PathOf(name));
        output->Write(text.data(), text.size());
        output->Close();
        written_.push_back(PathOf(name));
    }
    void WriteManifest(const Manifest& manifest) { WriteText(base_ + ".json", ManifestText(manifest)); }
    Result<void> WriteSheet(const std::vector<SheetFrame>& frames) {
        Result<SpriteSheet> sheet = LayOutSpriteSheet(frames);
        if (!sheet) return Refusal{sheet.Reason()};
        const std::string image_name = base_ + ".sheet.png";
        const SpriteSheet& laid = sheet.Value();
        if (laid.indexed) {
            SaveIndexedPNG(PathOf(image_name), IndexedPNGImage{laid.width, laid.height, laid.indices, laid.palette});
        } else {
            SaveTrueColorPNG(PathOf(image_name), TrueColorPixels{laid.width, laid.height, laid.colours.data()});
        }
        written_.push_back(PathOf(image_name));
        WriteText(base_ + ".sheet.json", SpriteSheetJSON(laid, frames, image_name));
        return {};
    }
    std::vector<std::string>& Written() { return written_; }

private:
    std::string folder_;
    std::string base_;
    std::vector<std::string> written_;
};

// The pixels whose index is not the lowest of its colour, as runs.
std::vector<IndexRun> NotLowestRuns(const std::vector<std::uint8_t>& pixels, const PNGPalette& palette) {
    const std::array<std::uint8_t, kPaletteEntries> lowest = LowestIndexOfColour(palette);
    std::vector<IndexRun> runs;
    for (std::size_t offset = 0; offset < pixels.size(); ++offset) {
        const std::uint8_t index = pixels[offset];
        if (lowest[index] == index) continue;
        if (!runs.empty() && runs.back().index == index && runs.back().offset + runs.back().count == offset) {
            ++runs.back().count;
        } else {
            runs.push_back(IndexRun{offset, 1, index});
        }
    }
    return runs;
}

std::optional<std::string> SingleImage(const ExportTarget& target, std::int64_t width, std::int64_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    return target.Base() + ".png";
}

void ExportTT(const TTImage& image, const std::string& source, ExportTarget& target) {
    TPalette scaled = image.Header.Palette;
    ScalePalette(scaled);
    const PNGPalette palette = PNGPaletteOfScaled(scaled);
    Manifest manifest;
    manifest.kind = GameFileKind::kTT;
    manifest.source = source;
    manifest.images.push_back(SingleImage(target, image.Header.Width, image.Header.Height));
    manifest.width = image.Header.Width;
    manifest.height = image.Header.Height;
    manifest.tt_header = image.Header;
    manifest.tile_leftovers = image.TileLeftovers;
    manifest.trailing = image.Trailing;
    manifest.not_lowest = NotLowestRuns(image.Pixels, palette);
    if (manifest.images.front())
        target.WritePNG(*manifest.images.front(), image.Header.Width, image.Header.Height, image.Pixels, palette);
    target.WriteManifest(manifest);
}

void ExportCOD(const CODImage& image, const std::string& source, ExportTarget& target) {
    Manifest manifest;
    manifest.kind = GameFileKind::kCOD;
    manifest.source = source;
    manifest.images.push_back(SingleImage(target, image.Header.Width, image.Header.Height));
    manifest.width = image.Header.Width;
    manifest.height = image.Header.Height;
    if (manifest.images.front())
        target.WritePNG(*manifest.images.front(), image.Header.Width, image.Header.Height, image.Pixels,
                        LayerPNGPalette());
    target.WriteManifest(manifest);
}

// Every frame's PNG with the palette spritedump draws it with; returns how
// many were written. Refused: a sprite sheet too large to make.
Result<std::size_t> ExportSS(const SSSpriteFile& file, std::vector<std::uint8_t> bytes, const std::string& path,
                     const std::string& source, bool sheet, ExportTarget& target) {
    Manifest manifest;
    manifest.kind = GameFileKind::kSS;
    manifest.source = source;
    manifest.ss_file = std::move(bytes);
    std::vector<SheetFrame> sheet_frames;
    std::size_t sprite_block = 0;
    for (std::size_t b = 0; b < file.Blocks.size(); ++b) {
        const auto* block = std::get_if<SSSpriteBlock>(&file.Blocks[b]);
        if (block == nullptr) continue;
        TPalette scaled = PaletteBefore(file, b);
        const PNGPalette palette = PNGPaletteOfScaled(scaled);
        const auto frame_count = static_cast<std::int32_t>(block->Frames().size());
        for (std::int32_t j = 0; j < frame_count; ++j) {
            const SSFrame& frame = block->Frames()[static_cast<std::size_t>(j)];
            if (IsEmptyFrame(frame.Header)) {
                manifest.images.emplace_back();
                continue;
            }
            const std::string name = FrameImageName(target.Base(), sprite_block, j, frame_count);
            TBuffer pixels = DecodeFramePixels(frame.Header, frame.Packed, path, j);
            target.WritePNG(name, frame.Header.Width, frame.Header.Height, pixels, palette);
            manifest.images.emplace_back(name);
            if (sheet)
                sheet_frames.push_back(SheetFrame{name, frame.Header.Width, frame.Header.Height, std::move(pixels), palette});
        }
        ++sprite_block;
    }
    const std::size_t frames = target.Written().size();
    if (sheet && !sheet_frames.empty()) {
        if (Result<void> written = target.WriteSheet(sheet_frames); !written) return Refusal{written.Reason()};
    }
    target.WriteManifest(manifest);
    return frames;
}

// The names the export of the file will write, the manifest last, as
// ExportTT, ExportCOD and ExportSS name them.
std::vector<std::string> NamesToWrite(const ExportTarget& target, std::int64_t width, std::int64_t height,
                                      const SSSpriteFile* ss, bool sheet) {
    std::vector<std::string> names;
    if (ss == nullptr) {
        if (std::optional<std::string> image = SingleImage(target, width, height)) names.push_back(*image);
    } else {
        std::size_t sprite_block = 0;
        for (const auto& any_block : ss->Blocks) {
            const auto* block = std::get_if<SSSpriteBlock>(&any_block);
            if (block == nullptr) continue;
            const auto frame_count = static_cast<std::int32_t>(block->Frames().size());
            for (std::int32_t j = 0; j < frame_count; ++j)
                if (!IsEmptyFrame(block->Frames()[static_cast<std::size_t>(j)].Header))
                    names.push_back(FrameImageName(target.Base(), sprite_block, j, frame_count));
            ++sprite_block;
        }
        if (sheet && !names.empty()) {
            names.push_back(target.Base() + ".sheet.png");
            names.push_back(target.Base() + ".sheet.json");
        }
    }
    names.push_back(target.Base() + ".json");
    return names;
}

std::vector<std::uint8_t> WholeFile(Input& input) {
    input.Seek(0);
    std::vector<std::uint8_t> bytes(input.Size());
    input.ReadExact(bytes.data(), bytes.size());
    return bytes;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ExportOutcome Failed(const std::string& file, std::string reason) {
    ExportOutcome outcome;
    outcome.failure = FileFailure{file, std::move(reason)};
    return outcome;
}

std::string OutputFolder(const std::string& file, const ExportOptions& options) {
    return options.output_folder.empty() ? FolderPart(file) : options.output_folder;
}

}  // namespace

std::string ExportManifestPath(const std::string& file, const ExportOptions& options) {
    return InFolder(OutputFolder(file, options), ExportBaseName(file) + ".json");
}

ExportOutcome ExportGameFile(const std::string& file, const ExportOptions& options) {
    std::string reason;
    const std::unique_ptr<FileInput> input = FileInput::Open(file, reason);
    if (!input) return Failed(file, reason);

    ExportOutcome outcome;
    const std::string folder = OutputFolder(file, options);
    outcome.folder = folder.empty() ? "." : folder;
    if (outcome.folder.size() > 1 && platform::IsSeparator(outcome.folder.back())) outcome.folder.pop_back();
    ExportTarget target(folder, ExportBaseName(file));
    const std::string source = FileNameOf(file);

    TTImage tt;
    const HeaderVerdict tt_verdict = ReadTTImage(*input, tt);
    std::optional<CODImage> cod;
    std::optional<SSSpriteFile> ss;
    std::vector<std::uint8_t> ss_bytes;
    HeaderVerdict verdict = tt_verdict;
    if (verdict == HeaderVerdict::kNotThisFormat) {
        input->Seek(0);
        std::array<std::uint8_t, kSSFileHeaderSize> header{};
        if (ExamineSSHeader(*input, header) == HeaderVerdict::kValid) {
            ss_bytes = WholeFile(*input);
            MemoryInput memory(file, ss_bytes);
            ss.emplace();
            verdict = ReadSSFile(memory, *ss);
        }
    }
    if (verdict == HeaderVerdict::kNotThisFormat) {
        input->Seek(0);
        cod.emplace();
        verdict = ReadCODImage(*input, *cod);
    }
    input->Close();
    if (verdict == HeaderVerdict::kNotThisFormat) return Failed(file, kNotAGameFile);
    if (verdict == HeaderVerdict::kTooLarge) return Failed(file, kTooLarge);

    if (ExportClaims* claims = options.claim.claims) {
        std::vector<std::string> paths;
        const bool is_tt = tt_verdict == HeaderVerdict::kValid;
        const std::int64_t width = is_tt ? tt.Header.Width : ss ? 0 : cod->Header.Width;
        const std::int64_t height = is_tt ? tt.Header.Height : ss ? 0 : cod->Header.Height;
        for (const std::string& name : NamesToWrite(target, width, height, is_tt ? nullptr : ss ? &*ss : nullptr,
                                                    options.sheet))
            paths.push_back(target.PathOf(name));
        const std::string owner = options.claim.owner.empty() ? file : options.claim.owner;
        if (const std::string first = claims->Claim(options.claim.turn, paths, owner); !first.empty())
            return Failed(file, kExportWouldOverwrite + first);
    }
    if (const int error = MakeFolders(folder); error != 0)
        return Failed(folder, "cannot create folder: " + SystemReason(error));
    if (tt_verdict == HeaderVerdict::kValid) {
        outcome.kind = GameFileKind::kTT;
        ExportTT(tt, source, target);
    } else if (ss) {
        outcome.kind = GameFileKind::kSS;
        const Result<std::size_t> frames = ExportSS(*ss, std::move(ss_bytes), file, source, options.sheet, target);
        if (!frames) return Failed(file, frames.Reason());
        outcome.frames = frames.Value();
    } else {
        outcome.kind = GameFileKind::kCOD;
        ExportCOD(*cod, source, target);
    }
    outcome.written = std::move(target.Written());
    return outcome;
}

}  // namespace tharn
