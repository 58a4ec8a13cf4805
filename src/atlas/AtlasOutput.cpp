// SPDX-License-Identifier: MIT
#include "atlas/AtlasOutput.h"

#include "common/CheckedError.h"
#include "common/PathNames.h"
#include "common/Platform.h"

namespace tharn {

// Writes the atlas's files below one root folder. A relative path is split into folder levels and
// a file name, FolderAt opens or makes the levels, and the file is created in the last one. Empty
// components are dropped on the way: "a//b/" gives "a" and "b". Folder and creation failures
// travel as refusals up to WriteFile, which turns them into a CheckedError.
std::vector<std::string> SplitPath(std::string_view relative_path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= relative_path.size()) {
        const std::size_t slash = relative_path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? relative_path.size() : slash;
        if (end > start) components.emplace_back(relative_path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return components;
}

std::string JoinPath(const std::vector<std::string>& components) {
    std::string joined;
    // The separator goes in only once something is joined, so the result never starts with a "/"
    // of its own making.
    for (const std::string& component : components) joined += joined.empty() ? component : "/" + component;
    return joined;
}

AtlasOutput::AtlasOutput(const std::string& folder) : folder_(folder.empty() ? "." : folder) {
    if (int error = FolderMaker::OpenRoot(folder_, folders_, FolderMaker::Keeping::kEvery))
        throw CheckedError(folder_, "cannot open folder: " + SystemReason(error));
}

std::string AtlasOutput::PathOf(std::string_view relative) const {
    return JoinPath(folder_, relative);
}

Result<const SafeFolder*> AtlasOutput::FolderAt(const std::vector<std::string>& levels) {
    FolderMaker::LevelFailure failure;
    if (const SafeFolder* folder = folders_.FolderAt(levels, &failure)) return folder;
    // Names the path down to the level that failed and no further: for a/b/c with failure.level 1
    // the refusal shows "a/b". The + 1 is there because level counts from 0.
    const std::vector<std::string> walked(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(failure.level) + 1);
    return Refusal{"cannot open folder " + ShownPath(JoinPath(walked)) + ": " + SystemReason(failure.error)};
}

Result<const SafeFolder*> AtlasOutput::MakeFolders(const std::vector<std::string>& levels) { return FolderAt(levels); }

// The file is created relative to the opened folder, by name alone; the joined path serves only to
// show it in messages.
Result<std::unique_ptr<FileOutput>> AtlasOutput::CreateFile(const std::vector<std::string>& levels,
                                                            const std::string& name) {
    const Result<const SafeFolder*> folder = FolderAt(levels);
    if (!folder) return folder.Refused();
    std::vector<std::string> path = levels;
    path.push_back(name);
    int error = 0;
    std::unique_ptr<FileOutput> file = FileOutput::TryCreateIn(*folder.Value(), name, ShownPath(JoinPath(path)), &error);
    if (file == nullptr) return Refusal{"cannot create file: " + platform::ErrorText(error)};
    return file;
}

void AtlasOutput::WriteFile(const std::string& relative_path, std::string_view bytes) {
    std::vector<std::string> levels = SplitPath(relative_path);
    // The path must hold at least one component, since back() needs a vector that is not empty.
    // For "atlas.css" the levels left after pop_back are empty, which means the root folder.
    const std::string name = levels.back();
    levels.pop_back();
    Result<std::unique_ptr<FileOutput>> file = CreateFile(levels, name);
    if (!file) throw CheckedError(relative_path, file.Reason());
    file.Value()->Write(bytes.data(), bytes.size());
    file.Value()->Close();
}

// Views the bytes in place as text without copying them; the view is used only during the call.
void AtlasOutput::WriteFile(const std::string& relative_path, const std::vector<std::uint8_t>& bytes) {
    WriteFile(relative_path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace tharn
