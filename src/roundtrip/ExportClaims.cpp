// SPDX-License-Identifier: MIT
#include "roundtrip/ExportClaims.h"

namespace tharn {

std::string ExportClaims::Claim(std::size_t turn, const std::vector<std::string>& paths, const std::string& owner) {
    std::unique_lock<std::mutex> held(lock_);
    turn_ended_.wait(held, [&] { return next_turn_ >= turn; });
    std::string clash;
    if (next_turn_ > turn || ended_early_.count(turn) != 0) return clash;  // the turn ended already
    // All paths are looked up before any is added, so a refused file leaves behind no name that
    // could refuse a later one.
    for (const std::string& path : paths)
        if (const auto found = owners_.find(path); found != owners_.end()) {
            clash = found->second;
            break;
        }
    if (clash.empty())
        for (const std::string& path : paths) owners_.emplace(path, owner);
    EndTurn(turn);
    return clash;
}

void ExportClaims::Pass(std::size_t turn) {
    const std::lock_guard<std::mutex> held(lock_);
    if (turn < next_turn_) return;
    EndTurn(turn);
}

void ExportClaims::EndTurn(std::size_t turn) {
    // The turn enters the set even when it is next_turn_, so one loop serves both cases: with
    // next_turn_ 2 and 3 already in the set, ending 2 moves next_turn_ to 4.
    ended_early_.insert(turn);
    while (ended_early_.erase(next_turn_) != 0) ++next_turn_;
    turn_ended_.notify_all();
}

}  // namespace tharn
