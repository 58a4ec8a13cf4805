// SPDX-License-Identifier: MIT
// ExportGameFile: a TT, COD or SS file to PNGs and its manifest.
#include <algorithm>
#include <variant>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/FileOutput.h"
#include "common/FolderMaker.h"
#include "common/MemoryInput.h"
#include "common/PathSeparators.h"
#include "formats/CODFormat.h"
#include "formats/GameFileKind.h"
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

// Where an export writes, and what it has written so far.
class ExportTarget {
public:
    // The folder is held by reference and must outlive the target. Files are created through it by
    // plain name, and written_ collects their full paths.
    ExportTarget(ExportFolder& folder, std::string base) : folder_(folder), base_(std::move(base)) {}

    const std::string& Base() const { return base_; }
    void WritePNG(const std::string& name, std::int32_t width, std::int32_t height,
                  const std::vector<std::uint8_t>& indices, const PNGPalette& palette) {
        // The path is recorded only after the writer has returned, so a write that throws never
        // appears in Written().
        WriteIndexedPNG(*folder_.Create(name), IndexedPNGImage{width, height, indices, palette});
        written_.push_back(folder_.PathOf(name));
    }
    void WriteGreyPNG(const std::string& name, std::int32_t width, std::int32_t height,
                      const std::vector<std::uint8_t>& samples) {
        // The qualifier is needed: inside the class the bare name finds this method, which hides
        // the function of the namespace.
        tharn::WriteGreyPNG(*folder_.Create(name), GreyPNGImage{width, height, samples});
        written_.push_back(folder_.PathOf(name));
    }
    void WriteText(const std::string& name, const std::string& text) {
        const std::unique_ptr<FileOutput> output = folder_.Create(name);
        output->Write(text.data(), text.size());
        // Closed by hand and not left to the destructor, so that the path is recorded only once
        // Close has returned.
        output->Close();
        written_.push_back(folder_.PathOf(name));
    }
    void WriteManifest(const Manifest& manifest) { WriteText(base_ + ".json", ManifestText(manifest)); }
    // The sheet is laid out before either of its files is created, so a refused layout writes
    // neither. The picture goes first and the JSON, which names it, second.
    Result<void> WriteSheet(const std::vector<SheetFrame>& frames) {
        Result<SpriteSheet> sheet = LayOutSpriteSheet(frames);
        if (!sheet) return Refusal{sheet.Reason()};
        const std::string image_name = base_ + ".sheet.png";
        const SpriteSheet& laid = sheet.Value();
        // An indexed sheet keeps palette indices and one palette; otherwise the layout holds
        // colours and the picture becomes a truecolour PNG.
        if (laid.indexed) {
            WriteIndexedPNG(*folder_.Create(image_name),
                            IndexedPNGImage{laid.width, laid.height, laid.indices, laid.palette});
        } else {
            WriteTrueColorPNG(*folder_.Create(image_name),
                              TrueColorPixels{laid.width, laid.height, laid.colours.data()});
        }
        written_.push_back(folder_.PathOf(image_name));
        WriteText(base_ + ".sheet.json", SpriteSheetJSON(laid, frames, image_name));
        return {};
    }
    std::vector<std::string>& Written() { return written_; }

private:
    ExportFolder& folder_;
    std::string base_;
    std::vector<std::string> written_;
};

// The pixels whose index is not the lowest of its colour, as runs.
std::vector<IndexRun> NotLowestRuns(const std::vector<std::uint8_t>& pixels, const PNGPalette& palette) {
    // Where two palette entries share a colour, the colour alone cannot tell which index a pixel
    // had. If entries 3 and 7 are alike, the pixels 7 7 3 7 give the runs {0, 2, 7} and {3, 1, 7};
    // index 3 is the lowest of its colour and needs no record.
    const std::array<std::uint8_t, kPaletteEntries> lowest = LowestIndexOfColour(palette);
    std::vector<IndexRun> runs;
    for (std::size_t offset = 0; offset < pixels.size(); ++offset) {
        const std::uint8_t index = pixels[offset];
        if (lowest[index] == index) continue;
        // The last test makes sure that the run ends right before this pixel. Without it, pixels
        // of the same index on both sides of a gap would be joined and the run would cover wrong
        // offsets.
        if (!runs.empty() && runs.back().index == index && runs.back().offset + runs.back().count == offset) {
            ++runs.back().count;
        } else {
            runs.push_back(IndexRun{offset, 1, index});
        }
    }
    return runs;
}

// A picture without pixels gets no name: its entry in the manifest's images stays empty and no PNG
// is written. NamesToWrite asks here too, so claimed and written names agree.
std::optional<std::string> SingleImage(const ExportTarget& target, std::int64_t width, std::int64_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    return target.Base() + ".png";
}

void ExportTT(const TTImage& image, const std::string& source, ExportTarget& target) {
    // The manifest keeps the header with the palette as the file has it, while this converted
    // palette goes into the PNG. NotLowestRuns must get the converted one, since it compares the
    // colours the PNG really shows.
    const PNGPalette palette = ExportPalette(image.Header.Palette);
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
    // The layer's samples are written as grey levels without a palette, and this flag makes
    // ManifestText say so under "layer_png".
    manifest.cod_grey_levels = true;
    if (manifest.images.front())
        target.WriteGreyPNG(*manifest.images.front(), image.Header.Width, image.Header.Height, image.Pixels);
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
    // Two counters run here: b counts blocks of every type and is what PaletteBefore needs, while
    // sprite_block counts sprite blocks alone and goes into the names. With sprite blocks at b = 1
    // and b = 3, the names use 0 and 1.
    std::size_t sprite_block = 0;
    for (std::size_t b = 0; b < file.Blocks.size(); ++b) {
        const auto* block = std::get_if<SSSpriteBlock>(&file.Blocks[b]);
        if (block == nullptr) continue;
        TPalette scaled = PaletteBefore(file, b);
        const PNGPalette palette = PNGPaletteOfScaled(scaled);
        const auto frame_count = static_cast<std::int32_t>(block->Frames().size());
        for (std::int32_t j = 0; j < frame_count; ++j) {
            const SSFrame& frame = block->Frames()[static_cast<std::size_t>(j)];
            // An empty frame still adds an entry to images, so the list keeps one entry per frame
            // across all sprite blocks. The frame number moves on too: if frame 1 of 3 is empty,
            // the PNGs are numbered 0 and 2.
            if (IsEmptyFrame(frame.Header)) {
                manifest.images.emplace_back();
                continue;
            }
            const std::string name = FrameImageName(target.Base(), sprite_block, j, frame_count);
            TBuffer pixels = DecodeFramePixels(frame.Header, frame.Packed, path, j);
            // This must come before the sheet takes the pixels, because they are moved into the
            // SheetFrame below.
            target.WritePNG(name, frame.Header.Width, frame.Header.Height, pixels, palette);
            manifest.images.emplace_back(name);
            if (sheet)
                sheet_frames.push_back(SheetFrame{name, frame.Header.Width, frame.Header.Height, std::move(pixels), palette});
        }
        ++sprite_block;
    }
    // Counted before the sheet adds its own two files, so the result covers frame PNGs only.
    const std::size_t frames = target.Written().size();
    if (sheet && !sheet_frames.empty()) {
        if (Result<void> written = target.WriteSheet(sheet_frames); !written) return Refusal{written.Reason()};
    }
    // The manifest comes last, so a refused sheet or a failed PNG leaves no new manifest behind,
    // though frame PNGs written earlier stay.
    target.WriteManifest(manifest);
    return frames;
}

// The names the export of the file will write, the manifest last, as
// ExportTT, ExportCOD and ExportSS name them.
std::vector<std::string> NamesToWrite(const ExportTarget& target, std::int64_t width, std::int64_t height,
                                      const SSSpriteFile* ss, bool sheet) {
    // These names must stay in step with what the export functions write, or a clash would go
    // unnoticed. An SS file "walker" with one block of two filled frames and a sheet gives
    // walker_0.png, walker_1.png, walker.sheet.png, walker.sheet.json and walker.json.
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
        // Only frame names are in the list at this point, so this is the same condition as in
        // ExportSS: a sheet is made only if at least one frame has pixels.
        if (sheet && !names.empty()) {
            names.push_back(target.Base() + ".sheet.png");
            names.push_back(target.Base() + ".sheet.json");
        }
    }
    names.push_back(target.Base() + ".json");
    return names;
}

// Without an output folder the export lands beside the game file.
std::string OutputFolder(const std::string& file, const std::string& output_folder) {
    return output_folder.empty() ? FolderPart(file) : output_folder;
}

// A game file read whole, before anything of its export is written.
struct ReadGameFile {
    // Tells which of the members below was filled; the others keep their defaults.
    GameFileKind kind = GameFileKind::kOther;
    TTImage tt;
    CODImage cod;
    SSSpriteFile ss;
    std::vector<std::uint8_t> ss_bytes;  // the manifest keeps an SS file whole
};

// Reads the file as the kind its content shows. Refused for a file of no
// kind and one beyond the toolkit's limits.
Result<ReadGameFile> ReadForExport(Input& input, const std::string& name) {
    ReadGameFile read;
    read.kind = KindOfContent(input);
    // The start value serves the kinds that have no reader below: they leave the switch with it
    // and are refused as no game file.
    HeaderVerdict verdict = HeaderVerdict::kNotThisFormat;
    switch (read.kind) {
        case GameFileKind::kTT: verdict = ReadTTImage(input, read.tt); break;
        case GameFileKind::kCOD: verdict = ReadCODImage(input, read.cod); break;
        case GameFileKind::kSS: {
            // Finding the kind may have moved the position, and the manifest needs the file from
            // its first byte. Parsing from memory then makes sure that the frames and the kept
            // bytes come from one and the same read.
            input.Seek(0);
            read.ss_bytes = input.ReadAll();
            MemoryInput memory(name, read.ss_bytes);
            verdict = ReadSSFile(memory, read.ss);
            break;
        }
        case GameFileKind::kScene:
        case GameFileKind::kHash:
        case GameFileKind::kOther: break;
    }
    if (verdict == HeaderVerdict::kNotThisFormat) return Refusal{kNotAGameFile};
    if (verdict == HeaderVerdict::kTooLarge) return Refusal{kBeyondTheLimits};
    return read;
}

Result<ExportOutcome> WriteExport(ReadGameFile& read, const std::string& name, ExportFolder& folder,
                                  const ExportOptions& options) {
    ExportTarget target(folder, ExportBaseName(name));
    // The claim comes before the folder is made, so a file refused for a clash creates nothing on
    // disk. Without a run to claim in, the check is skipped.
    if (ExportClaims* claims = options.claim.claims) {
        const bool is_tt = read.kind == GameFileKind::kTT;
        const bool is_ss = read.kind == GameFileKind::kSS;
        // An SS file has no single picture size; the zeros are not used, because NamesToWrite
        // looks at the frames when it is given an SS file.
        const std::int64_t width = is_tt ? read.tt.Header.Width : is_ss ? 0 : read.cod.Header.Width;
        const std::int64_t height = is_tt ? read.tt.Header.Height : is_ss ? 0 : read.cod.Header.Height;
        std::vector<std::string> paths;
        for (const std::string& written : NamesToWrite(target, width, height, is_ss ? &read.ss : nullptr, options.sheet))
            paths.push_back(folder.PathOf(written));
        const std::string owner = options.claim.owner.empty() ? name : options.claim.owner;
        // A text that is not empty is the owner of the name that was claimed first, and the
        // refusal ends with it.
        if (const std::string first = claims->Claim(options.claim.turn, paths, owner); !first.empty())
            return Refusal{kOverwritesEarlierExport + first};
    }
    if (Result<void> made = folder.Make(); !made) return made.Refused();
    ExportOutcome outcome;
    outcome.kind = read.kind;
    outcome.folder = folder.Shown();
    const std::string source = FileNameOf(name);
    switch (read.kind) {
        case GameFileKind::kTT: ExportTT(read.tt, source, target); break;
        case GameFileKind::kCOD: ExportCOD(read.cod, source, target); break;
        case GameFileKind::kSS: {
            const Result<std::size_t> frames =
                ExportSS(read.ss, std::move(read.ss_bytes), name, source, options.sheet, target);
            if (!frames) return Refusal{frames.Reason()};
            outcome.frames = frames.Value();
            break;
        }
        case GameFileKind::kScene:
        case GameFileKind::kHash:
        case GameFileKind::kOther: break;  // refused by ReadForExport
    }
    outcome.written = std::move(target.Written());
    return outcome;
}

}  // namespace

std::string ExportFolderAt::Shown() const {
    // An empty folder is shown as "." and "out/" as "out". The size test keeps a lone "/", which
    // would otherwise be shown as nothing.
    std::string shown = folder_.empty() ? "." : folder_;
    if (shown.size() > 1 && platform::IsSeparator(shown.back())) shown.pop_back();
    return shown;
}

std::string ExportFolderAt::PathOf(const std::string& name) const { return JoinPath(folder_, name); }

Result<void> ExportFolderAt::Make() {
    if (const int error = MakeFolderPath(folder_); error != 0)
        return Refusal{"cannot create folder: " + SystemReason(error), folder_};
    // Create writes through the handle opened here, so Make must have succeeded before the first
    // Create. The folder exists by now, hence only opening is asked for.
    if (const int error = SafeFolder::OpenRoot(folder_, FolderCreation::kOpenOnly, opened_); error != 0)
        return Refusal{"cannot open folder: " + SystemReason(error), Shown()};
    return {};
}

std::unique_ptr<FileOutput> ExportFolderAt::Create(const std::string& name) {
    int error = 0;
    std::unique_ptr<FileOutput> file = FileOutput::TryReplaceIn(opened_, folder_, name, PathOf(name), &error);
    // Unlike Make, which returns a Refusal, a file that cannot be created throws, so the export
    // functions need no check after each file.
    if (file == nullptr) throw CheckedError(PathOf(name), "cannot create file: " + SystemReason(error));
    return file;
}

// Built from the same parts as the export's own paths, so the manifest's place is known without
// running an export.
std::string ExportManifestPath(const std::string& file, const std::string& output_folder) {
    return JoinPath(OutputFolder(file, output_folder), ExportManifestName(file));
}

// The caller owns the input and closes it; the folder is the caller's as well, so this overload
// can export to places other than a disk folder.
Result<ExportOutcome> ExportGameFile(Input& input, const std::string& name, ExportFolder& folder,
                                     const ExportOptions& options) {
    Result<ReadGameFile> read = ReadForExport(input, name);
    if (!read) return read.Refused();
    return WriteExport(read.Value(), name, folder, options);
}

Result<ExportOutcome> ExportGameFile(const std::string& file, const std::string& output_folder,
                                     const ExportOptions& options) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(file);
    if (!opened) return opened.Refused();
    const std::unique_ptr<FileInput> input = std::move(opened).Value();
    Result<ReadGameFile> read = ReadForExport(*input, file);
    // Closed before the result is looked at, so a refused file is closed too, and before anything
    // is written.
    input->Close();
    if (!read) return read.Refused();
    ExportFolderAt folder(OutputFolder(file, output_folder));
    return WriteExport(read.Value(), file, folder, options);
}

}  // namespace tharn
