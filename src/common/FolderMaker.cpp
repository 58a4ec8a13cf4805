// SPDX-License-Identifier: MIT
#include "common/FolderMaker.h"

#include <cerrno>

#include "common/PathSeparators.h"
#include "common/Platform.h"

namespace tharn {

namespace {

// Makes folders in two ways: MakeFolderPath walks a path given as text and follows links, while a
// FolderMaker opens each level relative to the folder above it. OpenRoot has to come first, since
// FolderAt starts its walk at root_. Folders opened on the way land in kept_ or, once a bounded
// maker is full, in last_unkept_, which holds one at a time.
bool IsFolder(const std::string& path) {
    platform::FileStatus status;
    return platform::StatusOfPath(path, platform::LinkPolicy::kFollow, status) == 0 &&
           status.kind == platform::FileKind::kDirectory;
}

}  // namespace

int MakeFolderPath(const std::string& path) {
    if (path.empty() || IsFolder(path)) return 0;
    // The search starts at 1 so that a leading separator stays with the first step: "/a/b" is
    // tried as "/a", then as "/a/b".
    for (std::size_t end = NextSeparator(path, 1);; end = NextSeparator(path, end + 1)) {
        const std::string step = path.substr(0, end);
        if (!step.empty() && !IsFolder(step)) {
            const int error = platform::MakeFolderIn(nullptr, step);
            // Another run may have made it in between.
            if (error != 0 && !(error == EEXIST && IsFolder(step))) return error;
        }
        if (end == std::string::npos) return 0;
    }
}

int FolderMaker::OpenRoot(const std::string& path, FolderMaker& opened, Keeping keeping) {
    // Built aside and moved over only on success, so a failure leaves opened as it was.
    FolderMaker maker;
    maker.keeping_ = keeping;
    if (int error = SafeFolder::OpenRoot(path, FolderCreation::kCreateLast, maker.root_)) return error;
    opened = std::move(maker);
    return 0;
}

const SafeFolder* FolderMaker::FolderAt(const std::vector<std::string>& levels, LevelFailure* failure) {
    const SafeFolder* above = &root_;
    std::string walked;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        walked += i == 0 ? levels[i] : "/" + levels[i];
        if (const auto kept = kept_.find(walked); kept != kept_.end()) {
            above = kept->second.get();
            continue;
        }
        auto opened = std::make_unique<SafeFolder>();
        const int error = above->OpenBelow(levels[i], FolderCreation::kCreateLast, *opened);
        if (error != 0) {
            if (failure != nullptr) *failure = LevelFailure{i, error};
            return nullptr;
        }
        if (keeping_ == Keeping::kEvery || kept_.size() < kKeptFolders) {
            above = kept_.emplace(walked, std::move(opened)).first->second.get();
        } else {
            // Kept until the next request, which may need it as its own level above.
            std::unique_ptr<SafeFolder> previous = std::move(last_unkept_);
            last_unkept_ = std::move(opened);
            above = last_unkept_.get();
            // When two levels of one request are both unkept, the upper one closes here, after the
            // lower was opened through it.
            previous.reset();
        }
    }
    return above;
}

}  // namespace tharn
