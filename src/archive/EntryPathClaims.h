// SPDX-License-Identifier: MIT
// The files one run of entries writes into a tree (`tharn hag extract`, the
// files/ of `tharn game export`): each path belongs to the first entry that
// lands on it, in the run's order, and a later entry on the same path is
// refused instead of replacing it. The game's lookups ignore letter case, and
// so does the file system of many who unpack it, so "hall.tt" and "HALL.TT"
// are one path on every system.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tharn {

class EntryPathClaims {
public:
    // Claims the path (its "/"-separated levels) for owner: empty when the
    // path was free, else the owner of the earlier claim, and the path stays
    // that one's.
    std::string Claim(const std::vector<std::string>& levels, const std::string& owner);

private:
    std::map<std::string, std::string> owners_;  // by the path, ASCII letters folded
};

// The reason of an entry refused because it lands on earlier_owner's file:
// "refused (its file would overwrite that of ROOMS.HAG:hall.tt)".
std::string OverwritesEarlierEntry(const std::string& earlier_owner);

}  // namespace tharn
