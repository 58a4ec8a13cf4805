// SPDX-License-Identifier: MIT
// The lossless PNG round trip of the game's pictures: ExportGameFile turns a
// TT, COD or SS file into PNGs and a manifest, ImportManifest turns a
// manifest and its PNGs (unchanged, edited, or re-saved by another program)
// back into the game file. Nothing here prints.
//
// Failures of the data (a file of another format, a PNG of the wrong size
// or with a colour outside the palette, a damaged manifest) come back in
// the outcome, naming the file they concern; failures of the system (I/O,
// memory) throw CheckedError. Every file is written through FileOutput, so
// a failed run leaves no cut-off file and an import replaces its game file
// only once the new one is complete.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "roundtrip/ExportClaims.h"
#include "roundtrip/Manifest.h"

namespace tharn {

// What went wrong with one file, and which file it was.
struct FileFailure {
    std::string file;
    std::string reason;
};

struct ExportOptions {
    // Where the PNGs and the manifest go; empty: the game file's folder.
    std::string output_folder;
    // Also write a sprite file's frames as one sprite sheet.
    bool sheet = false;
    // The run whose names the export claims before it writes: one that
    // another file of the run claimed refuses the export.
    ExportClaim claim{};
};

struct ExportOutcome {
    std::optional<FileFailure> failure;
    GameFileKind kind = GameFileKind::kTT;
    // The files written, as paths in the output folder as it was named;
    // the manifest last.
    std::vector<std::string> written;
    // SS: the frame PNGs among them.
    std::size_t frames = 0;
    // The output folder as it was named ("." for the current one).
    std::string folder;
};

// The reason of a file that is none of the three.
inline constexpr const char* kNotAGameFile = "not a TT, COD or SS file";

// Exports one game file, told by its content: "  TT" magic is TT, "SS4M" is
// SS, a size of width x height + 4 is COD. Writes BASE.png (TT, COD) or one
// PNG per non-empty frame (SS), then BASE.json.
ExportOutcome ExportGameFile(const std::string& file, const ExportOptions& options);

// The manifest ExportGameFile writes for the file: two files of one run with
// the same manifest would overwrite each other's export.
std::string ExportManifestPath(const std::string& file, const ExportOptions& options);

struct ImportOptions {
    // Where the game file goes; empty: the manifest's folder.
    std::string output_folder;
};

struct ImportOutcome {
    std::optional<FileFailure> failure;
    std::string written;  // the game file's path
};

// Rebuilds the game file that the manifest describes under its original
// name. Nothing is written when anything is refused.
ImportOutcome ImportManifest(const std::string& manifest_file, const ImportOptions& options);

}  // namespace tharn
