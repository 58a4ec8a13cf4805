// SPDX-License-Identifier: MIT
#include "archive/EntryPathClaims.h"

#include "common/DirectorySearch.h"

namespace tharn {

namespace {

// Only ASCII letters fold, as in every name lookup of the game's.
std::string FoldedPath(const std::vector<std::string>& levels) {
    std::string path;
    for (const std::string& level : levels) {
        if (!path.empty()) path += '/';
        path += level;
    }
    return AsciiFolded(path);
}

}  // namespace

std::string EntryPathClaims::Claim(const std::vector<std::string>& levels, const std::string& owner) {
    const auto [found, fresh] = owners_.try_emplace(FoldedPath(levels), owner);
    return fresh ? std::string() : found->second;
}

std::string OverwritesEarlierEntry(const std::string& earlier_owner) {
    return "refused (its file would overwrite that of " + earlier_owner + ")";
}

}  // namespace tharn
