// SPDX-License-Identifier: MIT
// The names that one run of exports writes (tharn export's files, tharn game
// export's pictures): a file whose export would land on a name that another
// file of the run claimed ("walker_3.tt" after the frames of "walker.ss") is
// refused before it writes anything. The files claim their names in the
// run's order, also when several are exported at once, so the refused one
// is the same for every number of jobs.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tharn {

class ExportClaims {
public:
    // Waits until every turn before this one has claimed or passed, then
    // claims paths for owner: the owner of the first path that another
    // turn claimed already, else empty after all of them were claimed.
    std::string Claim(std::size_t turn, const std::vector<std::string>& paths, const std::string& owner);

    // Ends the turn of a file that claims nothing (it failed before, or is
    // no picture); a turn that claimed already is left as it is.
    void Pass(std::size_t turn);

private:
    void EndTurn(std::size_t turn);  // with lock_ held

    std::mutex lock_;
    std::condition_variable turn_ended_;
    std::size_t next_turn_ = 0;          // every turn below it has ended
    std::set<std::size_t> ended_early_;  // ended turns above next_turn_
    std::map<std::string, std::string> owners_;
};

// Which turn of which run an export takes; no run: nothing is claimed.
struct ExportClaim {
    ExportClaims* claims = nullptr;
    std::size_t turn = 0;
    std::string owner;  // how a refusal names this file; empty: its path
};

// Passes the turn when it goes out of scope, so that a file that fails or
// throws before its claim never holds up the files after it.
class ExportTurnEnd {
public:
    ExportTurnEnd(ExportClaims& claims, std::size_t turn) : claims_(claims), turn_(turn) {}
    ~ExportTurnEnd() { claims_.Pass(turn_); }
    ExportTurnEnd(const ExportTurnEnd&) = delete;
    ExportTurnEnd& operator=(const ExportTurnEnd&) = delete;

private:
    ExportClaims& claims_;
    std::size_t turn_;
};

}  // namespace tharn
