// SPDX-License-Identifier: MIT
#include "atlas/EarlierAtlas.h"

#include <cerrno>
#include <optional>

#include "atlas/AtlasPages.h"
#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/JsonFields.h"
#include "common/Platform.h"

namespace tharn {

namespace {

constexpr const char* kGameJson = "game.json";
// A game export's game.json nests five levels (the scenes' hotspots' fields);
// the margin leaves room for fields to come, never for a hostile tree.
constexpr int kGameJsonDepth = 10;
// Far beyond the game.json of any game this toolkit reads; a larger one is
// no atlas's, and is never read into memory.
constexpr std::uint64_t kMaxGameJsonBytes = std::uint64_t{64} << 20;

// Whether the path names a file below the folder as the atlas writes its
// paths: relative, "/" between components, none of them empty, "." or "..",
// nor holding a "\" (a separator on Windows).
bool BelowTheFolder(const std::string& path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string component = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (component.empty() || component == "." || component == ".." || component.find('\\') != std::string::npos)
            return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// The paths that the folder's game.json lists as written, or nullopt when
// the folder holds no game.json of a game export: none, not a regular file,
// too large, or not the JSON an export writes.
std::optional<std::vector<std::string>> ListedPaths(const AtlasOutput& output) {
    const std::string path = output.PathOf(kGameJson);
    platform::FileStatus status;
    if (platform::StatusOfPath(path, platform::LinkPolicy::kNoFollow, status) != 0 ||
        status.kind != platform::FileKind::kRegular || status.size > kMaxGameJsonBytes)
        return std::nullopt;
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
    if (!opened) return std::nullopt;
    const std::vector<std::uint8_t> bytes = opened.Value()->ReadAll();
    const Result<nlohmann::json> parsed =
        ParseJsonObject(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kGameJson,
                        kGameJsonDepth);
    if (!parsed) return std::nullopt;
    const nlohmann::json& game = parsed.Value();
    const auto hash_file = game.find("hash_file");
    const auto entries = game.find("entries");
    const auto written = game.find("written");
    if (hash_file == game.end() || !hash_file->is_string() || entries == game.end() || !entries->is_array() ||
        written == game.end() || !written->is_array())
        return std::nullopt;
    std::vector<std::string> paths;
    for (const nlohmann::json& one : *written) {
        if (!one.is_string()) return std::nullopt;
        paths.push_back(one.get<std::string>());
    }
    return paths;
}

// Removes the file at the path below the output's folder, never through a
// link; one that is gone already, or a folder, is left.
void RemoveWritten(const AtlasOutput& output, const std::string& path) {
    const int error = output.Root().RemoveFile(path);
    if (error != 0 && error != ENOENT && error != EISDIR && error != ENOTDIR)
        throw CheckedError(output.PathOf(path), "cannot remove the earlier atlas's file: " + SystemReason(error));
}

}  // namespace

Result<void> ClearEarlierAtlas(AtlasOutput& output) {
    std::vector<std::string> names;
    if (int error = platform::ListFolder(output.Folder(), names))
        throw CheckedError(output.Folder(), "cannot read folder: " + SystemReason(error));
    if (names.empty()) return {};
    const std::optional<std::vector<std::string>> listed = ListedPaths(output);
    if (!listed) return Refusal{kFolderNotAnAtlas, output.Folder()};
    for (const std::string& path : *listed)
        if (!BelowTheFolder(path))
            return Refusal{"lists a path outside its folder: " + path, output.PathOf(kGameJson)};
    for (const std::string& path : *listed)
        if (path != kGameJson) RemoveWritten(output, path);
    // game.json goes last, so that a run stopped half-way leaves a folder
    // that is still known as an atlas.
    for (const std::string& fixed : AtlasFixedFiles())
        if (fixed != kGameJson) RemoveWritten(output, fixed);
    RemoveWritten(output, kGameJson);
    return {};
}

}  // namespace tharn
