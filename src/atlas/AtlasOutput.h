// SPDX-License-Identifier: MIT
// The atlas's output folder: every file of a game export is written below
// it through the safe output (each folder level opened relative to the one
// above without following links, each file created anew), so no name from
// the game's data reaches outside it. Paths are "/"-separated and relative.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/FileOutput.h"
#include "common/FolderMaker.h"
#include "common/Result.h"
#include "common/SafeFolder.h"

namespace tharn {

class AtlasOutput {
public:
    // Opens the folder, creating its last level when missing. Throws
    // CheckedError naming it when it cannot be opened.
    explicit AtlasOutput(const std::string& folder);
    AtlasOutput(const AtlasOutput&) = delete;
    AtlasOutput& operator=(const AtlasOutput&) = delete;

    // The folder as the user named it ("." for the current one).
    const std::string& Folder() const { return folder_; }
    // The folder itself, opened as the user named it.
    const SafeFolder& Root() const { return folders_.Root(); }
    // folder/relative, the path by which what was written is read back (the
    // scenes are drawn from files/).
    std::string PathOf(std::string_view relative) const;

    // Makes every level of the relative folder path that is missing, each
    // opened without following a link, and gives the last one, which stays
    // open as long as the output does; refused telling which level failed.
    // Files may be created in the folder it gives on other threads, while
    // this thread goes on with the output.
    Result<const SafeFolder*> MakeFolders(const std::vector<std::string>& levels);

    // Creates the file levels/name (its folders made when missing) for
    // writing; refused with the reason when it cannot be.
    Result<std::unique_ptr<FileOutput>> CreateFile(const std::vector<std::string>& levels, const std::string& name);

    // Writes the whole file at the relative path; a failure throws
    // CheckedError naming the path.
    void WriteFile(const std::string& relative_path, std::string_view bytes);
    void WriteFile(const std::string& relative_path, const std::vector<std::uint8_t>& bytes);

private:
    Result<const SafeFolder*> FolderAt(const std::vector<std::string>& levels);

    std::string folder_;
    // Each folder reached stays open as long as the output does.
    FolderMaker folders_;
};

// The components of a "/"-separated relative path.
std::vector<std::string> SplitPath(std::string_view relative_path);
// The components joined by "/".
std::string JoinPath(const std::vector<std::string>& components);

}  // namespace tharn
