// SPDX-License-Identifier: MIT
#include "common/SafeFolder.h"

#include <cerrno>
#include <vector>

#include "common/OutputTarget.h"
#include "common/RunInputs.h"
#include "common/RunOutputs.h"

namespace tharn {

namespace {

// The components of a relative path, without empty ones and ".".
int SplitRelative(const std::string& path, std::vector<std::string>& components) {
    components.clear();
    if (!path.empty() && path.front() == '/') return platform::kOutsideTheFolder;
    std::size_t start = 0;
    // The bound is <= so that an empty path or one ending in "/" gets a last pass with an empty
    // component, which is skipped below. "a//b/./c" gives a, b, c; "" gives no components and 0.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::size_t stop = slash == std::string::npos ? path.size() : slash;
        std::string component = path.substr(start, stop - start);
        // ".." is refused wherever it stands, even in "a/../b", which would stay inside: the path
        // is never folded together.
        if (component == "..") return platform::kOutsideTheFolder;
        if (int refused = platform::CheckOutputName(component)) return refused;
        if (!component.empty() && component != ".") components.push_back(std::move(component));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return 0;
}

}  // namespace

int SafeFolder::OpenRoot(const std::string& path, FolderCreation creation, SafeFolder& opened) {
    const std::string where = path.empty() ? "." : path;
    // A failure to create, usually because the folder exists, shows in the
    // open that follows.
    if (creation == FolderCreation::kCreateLast) platform::MakeFolderIn(nullptr, where);
    // Opened into a local first, so a failure leaves the caller's folder as it was.
    SafeFolder root;
    if (int error = platform::OpenFolderPath(where, root.handle_)) return error;
    opened = std::move(root);
    return 0;
}

int SafeFolder::OpenBelow(const std::string& relative_path, FolderCreation creation, SafeFolder& opened) const {
    std::vector<std::string> components;
    if (int error = SplitRelative(relative_path, components)) return error;
    // A path such as "." or "" names no level below this folder, and so there is nothing to open.
    if (components.empty()) return ENOENT;
    SafeFolder level;
    // above points at the handle of the folder the next level is opened in: at first this folder's
    // own (null for the current folder), afterwards the one held by level.
    platform::Folder above = Native();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string& name = components[i];
        // A failure to create, usually because the folder exists, shows in
        // the open that follows.
        if (creation == FolderCreation::kCreateLast && i + 1 == components.size()) platform::MakeFolderIn(above, name);
        // The child gets a handle of its own because above may point into level, which has to stay
        // open until the child has been opened from it. Only then does level take the child over,
        // and above is set again.
        SafeFolder next;
        if (int error = platform::OpenFolderIn(above, name, next.handle_)) return error;
        level = std::move(next);
        above = level.Native();
    }
    // Reached when each level has opened; an earlier return leaves opened untouched.
    opened = std::move(level);
    return 0;
}

int SafeFolder::OpenParentOf(const std::string& relative_path, SafeFolder& parent, std::string& name) const {
    std::size_t slash = relative_path.rfind('/');
    // "a/b.txt" splits into the folders "a" and the name "b.txt". A path ending in "/" leaves an
    // empty name and is refused as a folder.
    name = slash == std::string::npos ? relative_path : relative_path.substr(slash + 1);
    if (name.empty() || name == ".") return EISDIR;
    if (name == "..") return platform::kOutsideTheFolder;
    if (int refused = platform::CheckOutputName(name)) return refused;
    // With no folders in the path, parent stays closed. CreateNewFile and RemoveFile read a closed
    // parent as this folder itself, so they must pass in a fresh SafeFolder.
    if (slash == std::string::npos) return 0;
    std::string folders = relative_path.substr(0, slash);
    std::vector<std::string> components;
    if (int error = SplitRelative(folders, components)) return error;
    // Two paths get here with no components: "/x", whose folders are empty because the slash came
    // first, is outside the folder; "./x" means this folder, and parent stays closed.
    if (components.empty()) return folders.empty() ? platform::kOutsideTheFolder : 0;
    return OpenBelow(folders, FolderCreation::kOpenOnly, parent);
}

int SafeFolder::CreateNewFile(const std::string& relative_path, platform::Handle& file,
                              const std::string& run_name) const {
    SafeFolder parent_level;
    std::string name;
    if (int error = OpenParentOf(relative_path, parent_level, name)) return error;
    const std::string& written_as = run_name.empty() ? relative_path : run_name;
    // The parent is this folder when the path has no folders of its own.
    platform::Folder parent = parent_level.handle_.IsOpen() ? parent_level.Native() : Native();
    // Exclusive creation is tried first, so a new name needs no look beforehand. Any error but
    // EEXIST ends the call; EEXIST leads to the checks that decide whether the thing there may be
    // replaced.
    int error = platform::CreateExclusiveIn(parent, name, file);
    if (error == 0) return NoteCreated(file, written_as);
    if (error != EEXIST) return error;

    platform::FileStatus status;
    if (int looked = platform::StatusIn(parent, name, status)) return looked;
    if (status.kind == platform::FileKind::kSymbolicLink) return platform::kLinkInTheWay;
    if (status.kind == platform::FileKind::kDirectory) return EISDIR;
    // Both registries are asked by identity, not by name, so a second name for the same file is
    // recognised. This has to happen before the replacement, which puts a new file at the name.
    if (IsInputOfThisRun(status.identity)) return platform::kInputOfThisRun;
    if (IsOtherOutputOfThisRun(status.identity, written_as)) return platform::kWrittenInThisRun;
    if (int replaced = platform::ReplaceWithNewIn(parent, name, TemporaryNameFor(name), file)) return replaced;
    return NoteCreated(file, written_as);
}

int SafeFolder::CreateReplacement(const std::string& name, const std::string& run_name, platform::Handle& file,
                                  Replacement& replacement) const {
    // Cleared first, so a refusal leaves no temporary name or permissions from an earlier call.
    replacement = Replacement{};
    // The name must be a single component, since it is used directly in this folder with no walk
    // through others.
    if (name.empty() || name == "." || name.find('/') != std::string::npos) return EISDIR;
    if (name == "..") return platform::kOutsideTheFolder;
    if (int refused = platform::CheckOutputName(name)) return refused;
    platform::FileStatus status;
    const int looked = platform::StatusIn(Native(), name, status);
    // ENOENT is no failure here: nothing stands at the name, and replacement keeps its defaults.
    if (looked != 0 && looked != ENOENT) return looked;
    if (looked == 0) {
        if (status.kind == platform::FileKind::kSymbolicLink) return platform::kLinkInTheWay;
        if (status.kind == platform::FileKind::kDirectory) return EISDIR;
        if (IsInputOfThisRun(status.identity)) return platform::kInputOfThisRun;
        if (IsOtherOutputOfThisRun(status.identity, run_name)) return platform::kWrittenInThisRun;
        // A FIFO or the like passes the checks above but leaves replaces_file false, although its
        // permissions are still copied.
        replacement.replaces_file = status.kind == platform::FileKind::kRegular;
        replacement.permissions = status.permissions;
    }
    // Starting at EEXIST lets the loop run its first attempt. Another temporary name is tried only
    // after a collision; any other error stops at once, and if every attempt collides EEXIST is
    // returned.
    int error = EEXIST;
    for (int attempt = 0; attempt < kTemporaryAttempts && error == EEXIST; ++attempt) {
        replacement.temporary_name = TemporaryNameFor(name);
        error = platform::CreateExclusiveIn(Native(), replacement.temporary_name, file);
    }
    if (error != 0) return error;
    // The identity noted is that of the temporary, under the final run_name. A rename keeps a
    // file's identity, so the entry still fits once the temporary has taken its final name.
    return NoteCreated(file, run_name);
}

int SafeFolder::RemoveFile(const std::string& relative_path) const {
    SafeFolder parent_level;
    std::string name;
    if (int error = OpenParentOf(relative_path, parent_level, name)) return error;
    platform::Folder parent = parent_level.handle_.IsOpen() ? parent_level.Native() : Native();
    platform::FileStatus status;
    if (int looked = platform::StatusIn(parent, name, status)) return looked;
    // Everything but a folder goes on to removal, links included, as the entry itself is what gets
    // removed.
    if (status.kind == platform::FileKind::kDirectory) return EISDIR;
    return platform::RemoveIn(parent, name);
}

int SafeFolder::NoteCreated(const platform::Handle& file, const std::string& written_as) {
    platform::FileStatus status;
    // The status is read from the open handle, not by name, so it describes the very file just
    // created. If it cannot be read, the file goes unregistered and the creation still counts as a
    // success.
    if (platform::StatusOfOpen(file, status) == 0) NoteOutputOfThisRun(status.identity, written_as);
    return 0;
}

}  // namespace tharn
