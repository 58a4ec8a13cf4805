// SPDX-License-Identifier: MIT
// Two in-place writers of one game started together, round after round, on a
// copy of the sample game (hag replace --in-place and mod apply --in-place,
// mixed), with a reader extracting the game all the while. Whatever the
// timing: every end state reads wholly (hagunpack and hag extract), every
// change a run reported as done is there, and a run that did not make its
// change refused with the lock's line. THARN_CONCURRENCY_ROUNDS sets the
// number of rounds (a few by default, so the test takes seconds).
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

constexpr int kDefaultRounds = 8;

int Rounds() {
    const char* given = std::getenv("THARN_CONCURRENCY_ROUNDS");
    return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : kDefaultRounds;
}

// One writer's change: an entry of ROOMS.HAG (both writers append to the same
// archive) and its new bytes, made by hag replace or by a mod.
struct Change {
    std::string entry;     // stored name
    std::string tree_path;  // where hag extract writes it
    Bytes new_bytes;
};

enum class Writer { kReplace, kMod };

class ConcurrentWritersTest : public testing::Test {
protected:
    ConcurrentWritersTest() {
        fs::create_directories(dir_ / "pristine");
        for (const char* name : {"tharn.has", "GLOBAL.HAG", "ROOMS.HAG"})
            fs::copy_file(fs::path(THARN_SOURCE_DIR) / "samples" / name, dir_ / "pristine" / name);
        changes_ = {{"hall.def", "ROOMS/hall.def", test::ToBytes("a hall changed by the first writer\r\n")},
                    {"tower.def", "ROOMS/tower.def", test::ToBytes("a tower changed by the second writer, longer\r\n")}};
        const test::RunResult extracted = Tharn({"hag", "extract", PristineHash(), (dir_ / "pristine").string(), "-C",
                                                 (dir_ / "old").string(), "-q"});
        EXPECT_EQ(extracted.exit_status, 0) << extracted.err;
        for (std::size_t i = 0; i < changes_.size(); ++i) {
            const Change& change = changes_[i];
            old_bytes_.push_back(test::ReadFileBytes(dir_ / "old" / change.tree_path));
            test::WriteFileBytes(dir_ / ("new" + std::to_string(i)), change.new_bytes);
            const fs::path changed = dir_ / ("changed" + std::to_string(i));
            fs::create_directories((changed / change.tree_path).parent_path());
            test::WriteFileBytes(changed / change.tree_path, change.new_bytes);
            const test::RunResult made = Tharn({"mod", "make", PristineHash(), (dir_ / "pristine").string(),
                                                changed.string(), "-o", Mod(i), "-q"});
            EXPECT_EQ(made.exit_status, 0) << made.err;
        }
    }

    test::RunResult Tharn(const std::vector<std::string>& arguments) const {
        return test::RunProgram("tharn", arguments, dir_.Path());
    }
    std::string PristineHash() const { return (dir_ / "pristine/tharn.has").string(); }
    std::string Mod(std::size_t i) const { return (dir_ / ("m" + std::to_string(i) + ".thmod")).string(); }

    std::vector<std::string> WriterArguments(Writer writer, std::size_t i, const fs::path& game) const {
        const std::string hash = (game / "tharn.has").string();
        if (writer == Writer::kReplace)
            return {"hag", "replace", hash, game.string(), "--in-place", "-q",
                    changes_[i].entry + "=" + (dir_ / ("new" + std::to_string(i))).string()};
        return {"mod", "apply", Mod(i), hash, game.string(), "--in-place", "-q"};
    }

    test::TempDir dir_;
    std::vector<Change> changes_;
    std::vector<Bytes> old_bytes_;
};

TEST_F(ConcurrentWritersTest, EachRunMakesItsChangeOrRefusesAndTheSetAlwaysReadsWholly) {
    THARN_POSIX_ONLY("hundreds of program starts: wine takes minutes for them (the lock has tests of its own)");
    ASSERT_FALSE(HasFailure());
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path game = dir_ / ("game" + std::to_string(round));
        fs::copy(dir_ / "pristine", game);
        const std::string hash = (game / "tharn.has").string();
        // Every mix of the two commands, one after the other.
        const Writer writers[2] = {round % 2 == 0 ? Writer::kReplace : Writer::kMod,
                                   (round / 2) % 2 == 0 ? Writer::kReplace : Writer::kMod};

        std::atomic<bool> writing{true};
        std::atomic<int> reads{0};
        std::vector<std::string> read_failures;
        std::thread reader([&] {
            for (int n = 0; writing.load(); ++n) {
                const fs::path into = dir_ / ("read" + std::to_string(round) + "_" + std::to_string(n));
                const test::RunResult read = Tharn({"hag", "extract", hash, game.string(), "-C", into.string(), "-q"});
                if (read.exit_status != 0) read_failures.push_back(read.err);
                ++reads;
                fs::remove_all(into);
            }
        });
        test::RunResult results[2];
        std::thread first([&] { results[0] = Tharn(WriterArguments(writers[0], 0, game)); });
        std::thread second([&] { results[1] = Tharn(WriterArguments(writers[1], 1, game)); });
        first.join();
        second.join();
        writing = false;
        reader.join();
        EXPECT_EQ(read_failures, std::vector<std::string>{});

        // The end state reads wholly, through the extractor and through tharn.
        const fs::path unpacked = dir_ / ("unpacked" + std::to_string(round));
        fs::create_directory(unpacked);
        const test::RunResult unpack = test::RunProgram("hagunpack", {hash, game.string()}, unpacked);
        EXPECT_EQ(unpack.exit_status, 0) << unpack.out << unpack.err;
        const fs::path extracted = dir_ / ("end" + std::to_string(round));
        const test::RunResult extract = Tharn({"hag", "extract", hash, game.string(), "-C", extracted.string(), "-q"});
        ASSERT_EQ(extract.exit_status, 0) << extract.err;

        int done = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(changes_[i].entry + (writers[i] == Writer::kReplace ? " by hag replace" : " by mod apply"));
            const Bytes now = test::ReadFileBytes(extracted / changes_[i].tree_path);
            const std::string now_text(now.begin(), now.end());
            if (results[i].exit_status == 0) {
                ++done;
                EXPECT_EQ(now_text, std::string(changes_[i].new_bytes.begin(), changes_[i].new_bytes.end()))
                    << "the run reported its change as done";
            } else {
                EXPECT_EQ(results[i].exit_status, 1);
                EXPECT_EQ(results[i].err, "tharn: " + hash + ": another program is changing this game\n");
                EXPECT_EQ(now_text, std::string(old_bytes_[i].begin(), old_bytes_[i].end())) << "the run refused";
            }
        }
        EXPECT_GE(done, 1) << "one of two runs at a time always gets the game";
        if (HasFailure()) break;
        fs::remove_all(game);
        fs::remove_all(unpacked);
        fs::remove_all(extracted);
    }
}

}  // namespace
}  // namespace tharn
