// SPDX-License-Identifier: MIT
// The lossless PNG round trip of the game's pictures: ExportGameFile turns a
// TT, COD or SS file into PNGs and a manifest, ImportManifest turns a
// manifest and its PNGs (unchanged, edited, or re-saved by another program)
// back into the game file. Nothing here prints.
//
// Failures of the data (a file of another format, a PNG of the wrong size
// or with a colour outside the palette, a damaged manifest) come back as
// the export's refusal or in the import's outcome, naming the file they
// concern; failures of the system (I/O,
// memory) throw CheckedError. Every file is written through FileOutput, so
// a failed run leaves no cut-off file and an import replaces its game file
// only once the new one is complete.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/FileOutput.h"
#include "common/Input.h"
#include "common/Result.h"
#include "common/SafeFolder.h"
#include "roundtrip/ExportClaims.h"
#include "roundtrip/Manifest.h"

namespace tharn {

// Where an export writes its files: a folder named by a path
// (ExportFolderAt), or one that its caller keeps open (the atlas's, below
// its output folder).
class ExportFolder {
public:
    virtual ~ExportFolder() = default;
    // The folder as messages name it ("." for the current one).
    virtual std::string Shown() const = 0;
    // What the list of written files calls the file name in the folder.
    virtual std::string PathOf(const std::string& name) const = 0;
    // Makes the folder where it is missing; refused naming the folder.
    virtual Result<void> Make() = 0;
    // Creates the file name in the folder for writing; throws CheckedError
    // naming PathOf(name) when it cannot be created.
    virtual std::unique_ptr<FileOutput> Create(const std::string& name) = 0;
};

// The folder at a path as the user named it (empty: the current one). Make
// creates it and the folders above it where they are missing, and opens it;
// each file replaces one there only once it is complete, and never through
// a link that stands at its name (FileOutput::TryReplaceIn refuses it).
class ExportFolderAt final : public ExportFolder {
public:
    explicit ExportFolderAt(std::string folder) : folder_(std::move(folder)) {}
    std::string Shown() const override;
    std::string PathOf(const std::string& name) const override;
    Result<void> Make() override;
    std::unique_ptr<FileOutput> Create(const std::string& name) override;

private:
    std::string folder_;
    SafeFolder opened_;  // by Make
};

struct ExportOptions {
    // Also write a sprite file's frames as one sprite sheet.
    bool sheet = false;
    // The run whose names the export claims before it writes: one that
    // another file of the run claimed refuses the export.
    ExportClaim claim{};
};

struct ExportOutcome {
    GameFileKind kind = GameFileKind::kTT;
    // The files written, as the folder's PathOf names them; the manifest
    // last.
    std::vector<std::string> written;
    // SS: the frame PNGs among them.
    std::size_t frames = 0;
    // The folder as its Shown names it.
    std::string folder;
};

// The reason of a file that is none of the three.
inline constexpr const char* kNotAGameFile = "not a TT, COD or SS file";
// The reason of one of them that is beyond the toolkit's limits.
inline constexpr const char* kBeyondTheLimits = "too large: beyond the toolkit's limits for its kind";
// Why a picture of width x height cannot replace one of kind (TT, COD)
// that must keep its size: "is W x H pixels; the TT picture must stay
// W' x H'".
std::string ChangedSizeReason(GameFileKind kind, std::int64_t width, std::int64_t height, std::int64_t kept_width,
                              std::int64_t kept_height);
// The reason of a file whose export would land on an earlier one's (the
// same base name into the same folder), followed by that earlier file's
// name: tharn export and the atlas refuse the later file alike.
inline constexpr const char* kOverwritesEarlierExport = "its export would overwrite that of ";

// Exports one game file, told by its content (KindOfContent): writes
// BASE.png (TT, COD) or one PNG per non-empty frame (SS), then BASE.json,
// into the folder, which is made first. name is the file's name as messages
// give it; BASE and the manifest's "source" come from its last component.
// Everything is read from the input before anything is written. Refused,
// with nothing written, for a file of no kind or beyond the toolkit's
// limits; refused naming the folder when it cannot be made.
Result<ExportOutcome> ExportGameFile(Input& input, const std::string& name, ExportFolder& folder,
                                     const ExportOptions& options = {});

// The same for the file at a path, into ExportFolderAt(output_folder), the
// file's own folder when that is empty. The file is closed before anything
// is written, so the export may replace it.
Result<ExportOutcome> ExportGameFile(const std::string& file, const std::string& output_folder,
                                     const ExportOptions& options = {});

// The manifest ExportGameFile writes for the file: two files of one run with
// the same manifest would overwrite each other's export.
std::string ExportManifestPath(const std::string& file, const std::string& output_folder);

struct ImportOptions {
    // Where the game file goes; empty: the manifest's folder.
    std::string output_folder;
};

struct ImportOutcome {
    std::optional<Refusal> failure;  // naming the file it concerns
    std::string written;  // the game file's path
};

// Rebuilds the game file that the manifest describes under its original
// name. Nothing is written when anything is refused.
ImportOutcome ImportManifest(const std::string& manifest_file, const ImportOptions& options);

}  // namespace tharn
