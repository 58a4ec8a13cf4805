// SPDX-License-Identifier: MIT
// The folders of a tree a command writes. The root is the user's: named by a
// path as the user gives it, links on it followed (the user's choice, not
// the data's). Below the root every level is the data's: made over
// SafeFolder one level at a time, each opened relative to the one above, a
// symbolic link on the way refused, a folder that exists already reused.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/SafeFolder.h"

namespace tharn {

// Makes the folder at path and every missing folder above it, as the user
// names them (links followed). 0 when the folder stands there afterwards,
// else the error of the first level that could not be made.
int MakeFolderPath(const std::string& path);

class FolderMaker {
public:
    // How many folders a maker keeps open. kBounded: kKeptFolders, so that
    // a tree of many folders cannot use up the system's handles; a folder it
    // gives is then valid only until the next request. kEvery: each folder
    // stays open, and valid, as long as the maker lives (the atlas hands its
    // folders to other threads).
    enum class Keeping { kBounded, kEvery };

    // Opens the root at path ("" is the current folder), making its last
    // level when it is missing. 0 or the error.
    static int OpenRoot(const std::string& path, FolderMaker& opened, Keeping keeping = Keeping::kBounded);

    FolderMaker() = default;
    FolderMaker(FolderMaker&&) noexcept = default;
    FolderMaker& operator=(FolderMaker&&) noexcept = default;

    const SafeFolder& Root() const { return root_; }

    // Which level of a FolderAt request failed (its index in levels), and
    // the system's error.
    struct LevelFailure {
        std::size_t level = 0;
        int error = 0;
    };

    // The folder levels[0]/levels[1]/... below the root, each level made when
    // missing; the root itself for no levels. Null when a level cannot be
    // made or opened, with *failure telling which and why. The folder is
    // owned by this maker and stays valid as long as it does.
    const SafeFolder* FolderAt(const std::vector<std::string>& levels, LevelFailure* failure = nullptr);

    // Each folder is opened once and kept for the files that follow, up to
    // this many; past that, folders are opened for each request. (Each kept
    // folder holds a handle of the system.)
    static constexpr std::size_t kKeptFolders = 256;

private:
    SafeFolder root_;
    Keeping keeping_ = Keeping::kBounded;
    // By their levels joined with "/"; the request's folder when it is not kept.
    std::map<std::string, std::unique_ptr<SafeFolder>> kept_;
    std::unique_ptr<SafeFolder> last_unkept_;
};

}  // namespace tharn
